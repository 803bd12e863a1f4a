#pragma once

#include "driver/HeadlessRun.h"
#include "tests/driver/ShopWatch.h"

// A headless run of the real game with a ShopWatch around every frame, whoever asks for the
// frame (the auto-player, a script, the test).
class WatchedRun : public HeadlessRun {
public:
    WatchedRun(const SimOptions& options, ShopWatch::Limits limits)
        : HeadlessRun(options), watch(world(), limits) {}
    void Frame() override {
        watch.BeforeFrame();
        HeadlessRun::Frame();
        watch.AfterFrame();
    }

    ShopWatch watch;
};
