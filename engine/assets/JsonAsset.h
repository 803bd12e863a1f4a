#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/AssetReader.h"

namespace eng {

// One JSON asset as loaded: the file it came from (as named in messages) and its content.
struct JsonAsset {
    std::string file;
    nlohmann::json json;

    // A reader over the content; it refers to this asset, which must outlive it (so there is
    // none over a temporary asset).
    AssetReader Reader() const& { return AssetReader(json, file); }
    AssetReader Reader() const&& = delete;
};

}  // namespace eng
