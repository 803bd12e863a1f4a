#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The names of the icons the renderer draws by itself (no picture files): a UI image whose
// icon is one of these names shows that icon, tinted by the image's colour. Three names are
// shapes that take the image's whole rectangle: "panel" (rounded corners and a soft shadow),
// "rounded" (ends rounded to half the height, for bars and buttons) and "circle". An unknown
// name draws as a rounded rectangle.
class Icons {
public:
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
};

}  // namespace eng
