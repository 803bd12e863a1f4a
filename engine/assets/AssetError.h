#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// Thrown when an asset cannot be used: every problem found, each naming the file and the
// field. what() gives them all, one a line.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(std::vector<std::string> messages);
    explicit AssetError(const std::string& message)
        : AssetError(std::vector<std::string>{message}) {}

    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

}  // namespace eng
