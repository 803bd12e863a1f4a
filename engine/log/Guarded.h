#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/log/Log.h"

namespace eng {

// Runs f and keeps whatever it throws, an exception or any other value, from going further:
// it is written to the error log as "<what> failed: <reason>" and the caller carries on, so one
// bad hook, callback or delayed call never stops a frame. `what` is a text, or a callable that
// makes the text (called only on failure). Returns true when f returned normally.
template <class What, class F>
bool Guarded(const What& what, F&& f) {
    std::string reason;
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "it threw something that is not an exception";
    }
    std::string text;
    if constexpr (std::is_invocable_v<const What&>) {
        text = what();
    } else {
        text = std::string(std::string_view(what));
    }
    Log::Error(text + " failed: " + reason);
    return false;
}

}  // namespace eng
