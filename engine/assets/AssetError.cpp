/*
 * Joins the problems with newlines for what() and also keeps them as a list.
 */
#include "engine/assets/AssetError.h"

namespace eng {

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace

// The base class is initialised first, so Join reads the messages before they are moved into the
// member.
AssetError::AssetError(std::vector<std::string> messages)
    : std::runtime_error(Join(messages)), messages_(std::move(messages)) {}

}  // namespace eng
