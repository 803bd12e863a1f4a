#pragma once

#include <string>

// What runs one frame for a driver: the headless runner steps the world by its fixed step, the
// window also draws when it must. Whatever watches the run (a report, a progress line) hooks in
// here, so it sees every frame whoever asked for it.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // One frame of the clock's fixed step.
    virtual void Frame() = 0;
    // True once the program has been asked to end (a signal): frames are no longer run.
    virtual bool stopped() const { return false; }
    // Writes a picture of the screen; returns why it could not, or "".
    virtual std::string Screenshot(const std::string& path) {
        return "no picture of " + path + ": only the window can take screenshots";
    }
};
