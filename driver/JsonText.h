#pragma once

#include <string>
#include <string_view>

// Small pieces of JSON written by hand, so that dumps keep their key order and stay byte for
// byte the same from run to run.
class JsonText {
public:
    // The text as a JSON string: quotes, backslashes and control characters escaped, other
    // bytes (UTF-8 included) kept as they are.
    static std::string Quote(std::string_view text);
    // A number without exponent or trailing zeros ("12.5", "3", "0.0083").
    static std::string Number(double value);
};
