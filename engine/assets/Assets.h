#pragma once

#include <string>
#include <string_view>

namespace eng {

class JsonAsset;

// Assets loaded by path from the content folder. The folder is the one set with SetRoot;
// until then it is $IDLEWARD_CONTENT, else ./content, else the source tree's content/.
class Assets {
public:
    // An empty path goes back to the default, looked up again on next use.
    static void SetRoot(std::string path);
    static const std::string& Root();

    // The file a path names: root/relpath when it is a file, else root/relpath.json when that
    // is one; otherwise the name a message about the missing file should show.
    static std::string Resolve(std::string_view relpath);
    static bool Exists(std::string_view relpath);
    // Loads and parses a JSON asset (relpath, or relpath + ".json"). Throws AssetError
    // "<file>: file not found", "<file>: cannot be read" or "<file>: invalid JSON: ..." with
    // the parser's line and column. (Include JsonAsset.h to use the result.)
    static JsonAsset LoadJson(std::string_view relpath);
};

}  // namespace eng
