#include "driver/ScriptFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

// Reads at most kLargest + 1 bytes from in into text; "" or why it failed.
std::string ReadBounded(std::FILE* in, std::string& text) {
    text.clear();
    char buffer[1 << 16];
    while (text.size() <= ScriptFile::kLargest) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, in);
        text.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(in)) return std::strerror(errno);
    if (text.size() > ScriptFile::kLargest) {
        text.clear();
        return "it is larger than a script may be (" + std::to_string(ScriptFile::kLargest >> 20) +
               " MB)";
    }
    // A byte-order mark, as some editors write one, is not part of the first line.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return "";
}

}  // namespace

std::string ScriptFile::Read(const std::string& path, std::string& text) {
    if (path == "-") return ReadBounded(stdin, text);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::strerror(errno);
    std::string error = ReadBounded(file, text);
    std::fclose(file);
    return error;
}

std::string ScriptFile::Shown(std::string_view text) {
    if (text.size() <= kLongestShown) return std::string(text);
    // Cut before a character, not inside one.
    size_t cut = kLongestShown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}
