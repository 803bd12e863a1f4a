#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {

// The animation controller of a character or a station: named bool parameters that game code
// sets and the renderer reads ("walk" and "idle" pick the walk bob or the idle pose). Switching
// the component off (enabled = false) freezes the animation; the parameters keep their values.
// A parameter that was never set reads false.
class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    // Every parameter set so far, in the order of first setting.
    const std::vector<std::pair<std::string, bool>>& parameters() const { return params_; }

private:
    std::vector<std::pair<std::string, bool>> params_;  // a handful at most: a flat list
};

}  // namespace eng
