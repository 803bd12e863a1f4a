#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The names of the icons the renderer draws by itself (no picture files): a UI image whose
// picture is one of these names shows that icon. Unknown names draw as a plain rounded square.
class Icons {
public:
    static const std::vector<std::string>& Names();
    static bool Has(std::string_view name);
};

}  // namespace eng
