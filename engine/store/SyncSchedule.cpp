/*
 * Measures each frame against the time of the last copy, which the first frame seeds.
 */
#include "engine/store/SyncSchedule.h"

namespace eng {

bool SyncSchedule::AfterFrame(int64_t now, bool tapEnded) {
    if (!started_) {
        started_ = true;
        last_ = now;
    }
    if (!tapEnded && now - last_ < interval_) return false;
    last_ = now;
    return true;
}

}  // namespace eng
