#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where a play script comes from: a file, or standard input when the path is "-".
class ScriptFile {
public:
    // The longest script that is read, in bytes (a script of a long play is some kilobytes).
    static constexpr size_t kLargest = size_t(16) << 20;
    // The most characters of a script's word that a message shows.
    static constexpr size_t kLongestShown = 200;

    // Reads the whole script into text, without a leading byte-order mark; "" on success, else
    // why it cannot be read (missing, a folder, larger than kLargest, a read error). Never reads
    // more than kLargest + 1 bytes, so an endless input (/dev/zero) ends with an error.
    static std::string Read(const std::string& path, std::string& text);
    // text as a message shows it: cut to kLongestShown characters, saying how long it was.
    static std::string Shown(std::string_view text);
};
