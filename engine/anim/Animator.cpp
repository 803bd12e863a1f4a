/*
 * Finds parameters by exact name with a linear scan. The first SetBool for a name appends it and
 * later ones overwrite it in place, so names stay unique and keep their order.
 */
#include "engine/anim/Animator.h"

namespace eng {

void Animator::SetBool(std::string_view name, bool value) {
    for (auto& [key, v] : params_) {
        if (key == name) {
            v = value;
            return;
        }
    }
    params_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [key, v] : params_) {
        if (key == name) return v;
    }
    return false;
}

bool Animator::HasParameter(std::string_view name) const {
    for (const auto& [key, v] : params_) {
        if (key == name) return true;
    }
    return false;
}

}  // namespace eng
