/*
 * Loads a whole script into one string, from standard input or a file.
 */
#include "driver/ScriptFile.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

bool ScriptFile::Read(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    // Binary mode leaves line endings untouched; the parser treats "\r" as a blank.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream s;
    s << file.rdbuf();
    text = s.str();
    return true;
}
