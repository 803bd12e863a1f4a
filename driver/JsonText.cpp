/*
 * Turns one string or one number at a time into JSON text; the structure around them is left to
 * the caller.
 */
#include "driver/JsonText.h"

#include <cmath>
#include <cstdio>

std::string JsonText::Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes are negative and would pass the control character test
        // without this cast.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string JsonText::Number(double value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    // The four decimals guarantee a point that stops the stripping: "300.0000" becomes "300." and
    // then "300".
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // Tiny negatives such as -0.00001 round to "-0.0000".
    if (s == "-0") s = "0";
    return s;
}
