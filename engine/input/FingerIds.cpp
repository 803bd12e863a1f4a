/*
 * Keeps a list of held fingers, pairing each system id with a small id until the finger is lifted.
 */
#include "engine/input/FingerIds.h"

#include <algorithm>

namespace eng {

int FingerIds::Down(int64_t systemId) {
    if (const int id = Find(systemId)) return id;
    // With 1 and 3 held, the search stops at 2, filling the gap left by a lifted finger.
    int id = 1;
    while (std::any_of(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; }))
        ++id;
    held_.push_back({systemId, id});
    return id;
}

int FingerIds::Find(int64_t systemId) const {
    for (const Held& h : held_) {
        if (h.systemId == systemId) return h.id;
    }
    return 0;
}

int FingerIds::Up(int64_t systemId) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
        if (it->systemId == systemId) {
            const int id = it->id;
            held_.erase(it);
            return id;
        }
    }
    return 0;
}

}  // namespace eng
