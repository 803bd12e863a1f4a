#pragma once

#include <string>
#include <string_view>

namespace eng {

class JsonAsset;

// Assets loaded by path from one content folder. A world's content is a world service: the game
// installs it with its folder (world.Install<Assets>(root)) and everything that reads content in
// that world reaches it by world.Get<Assets>().
class Assets {
public:
    // The folder root; an empty root for the default, looked up now: $IDLEWARD_CONTENT, else
    // ./content, else the source tree's content/.
    explicit Assets(std::string root = "");

    const std::string& Root() const { return root_; }

    // The file a path names: root/relpath when it is a file, else root/relpath.json when that
    // is one; otherwise the name a message about the missing file should show.
    std::string Resolve(std::string_view relpath) const;
    bool Exists(std::string_view relpath) const;
    // Loads and parses a JSON asset (relpath, or relpath + ".json"). Throws AssetError
    // "<file>: file not found", "<file>: cannot be read" or "<file>: invalid JSON: ..." with
    // the parser's line and column. (Include JsonAsset.h to use the result.)
    JsonAsset LoadJson(std::string_view relpath) const;

private:
    std::string root_;
};

}  // namespace eng
