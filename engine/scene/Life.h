#pragma once

#include <memory>

namespace eng {

// A liveness flag shared between a scene object (or component) and everything that refers to
// it. The flag outlives its owner, so a reference can always ask whether the target still exists.
struct Life {
    bool alive = true;
};

using LifePtr = std::shared_ptr<Life>;

inline bool IsAlive(const LifePtr& life) {
    return life && life->alive;
}

}  // namespace eng
