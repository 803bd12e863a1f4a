#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Gives the fingers of a touch screen small, stable ids: a finger keeps its id from down to up,
// a new finger takes the smallest id not held by another (from 1 up, so that no finger clashes
// with the mouse's touch 0). Browsers and systems name fingers by numbers that can be large or
// reused at once; the engine's touches want indices.
class FingerIds {
public:
    // The id of a finger that went down (the one it already has if it is still down).
    int Down(int64_t systemId);
    // The id of a finger that is down; 0 when it is not known (a move after its up).
    int Find(int64_t systemId) const;
    // The id of a finger that went up, released for the next finger; 0 when not known.
    int Up(int64_t systemId);
    size_t down() const { return held_.size(); }

private:
    struct Held {
        int64_t systemId;
        int id;
    };
    std::vector<Held> held_;
};

}  // namespace eng
