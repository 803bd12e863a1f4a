#include "engine/graphics/Icons.h"

#include <algorithm>

namespace eng {

const std::vector<std::string>& Icons::Names() {
    static const std::vector<std::string> names = {
        // money, time, progress
        "coin", "gem", "clock", "arrow-up", "lock", "tick", "cross", "plus", "star", "heart",
        "person", "hand",
        // kinds of service
        "pill", "syringe", "drop", "eye", "bandage", "thermometer", "scissors", "shirt", "bubbles",
        "leaf", "flask", "bolt", "tooth",
        // controls
        "gear",
        // the clinic of each level, bigger from one to the next (the next-level panel)
        "hospital_0", "hospital_1", "hospital_2", "hospital_3", "hospital_4", "hospital_5",
        "hospital_6",
        // shapes drawn at the image's own size: a panel (rounded, with a soft shadow), a
        // rectangle with fully rounded ends, a disc
        "panel", "rounded", "circle"};
    return names;
}

bool Icons::Has(std::string_view name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

}  // namespace eng
