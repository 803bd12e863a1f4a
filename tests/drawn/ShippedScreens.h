#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/fixtures/Finger.h"
#include "tests/fixtures/TempDir.h"

// The shipped game (its own content) standing in level 0 with its first stations built, laid
// out on a phone's screen of a chosen size, and a way to bring up each of its screens that carry
// text the player reads.
struct ShippedScreens {
    fixture::TempDir dir;
    eng::World world;
    fixture::Finger finger{world};
    bool booted = false;
    int width, height;

    ShippedScreens(int width, int height);
    ~ShippedScreens();

    // A screen: its name and what brings it up from the bare shop (and what it shows: the
    // widgets under `root`, the whole screen layer and the world's signs for "").
    struct View {
        std::string name;
        std::string root;
        std::function<bool(ShippedScreens&)> open;
    };
    static const std::vector<View>& Views();
    // A fortune in the wallet (every button lit) or nothing (the buttons that cost greyed).
    void SetWallet(bool rich);
    // Back to the bare shop: every panel closed.
    void CloseAll();

    // Pixels per dp on a phone this wide (360 dp across).
    float PixelsPerDp() const { return float(width) / 360.0f; }
    // The rectangle a widget covers on the screen in pixels (x right, y down from the top-left),
    // projected by the camera for a world canvas; false when it has no rectangle.
    struct Box {
        float x0, y0, x1, y1;
    };
    bool ScreenBox(const eng::GameObject& widget, Box& box) const;
    // A text's letter size in screen pixels as laid out.
    float FontPixels(const eng::Text& text) const;
    // Whether the widget lies on a world canvas (a sign) rather than on the screen layer.
    static bool OnWorldCanvas(const eng::GameObject& widget);
    // The texts a view shows: active, drawn, not empty, under its root, on the screen.
    std::vector<eng::Text*> Texts(const View& view) const;
    // The buttons of the screen layer a view shows: active, under its root.
    std::vector<eng::Button*> Buttons(const View& view) const;
};
