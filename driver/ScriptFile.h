#pragma once

#include <string>

// Where a play script comes from: a file, or standard input when the path is "-".
class ScriptFile {
public:
    // Reads the whole script into text; false when the file cannot be opened.
    static bool Read(const std::string& path, std::string& text);
};
