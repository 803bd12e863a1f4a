#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/AssetReader.h"

namespace eng {

// One JSON asset as loaded: the file it came from (as named in messages) and its content. The
// content is held apart, so that code which only reads assets never compiles the JSON library.
class JsonAsset {
public:
    JsonAsset();
    JsonAsset(std::string file, nlohmann::json content);
    ~JsonAsset();
    JsonAsset(const JsonAsset&);
    JsonAsset(JsonAsset&&) noexcept;
    JsonAsset& operator=(const JsonAsset&);
    JsonAsset& operator=(JsonAsset&&) noexcept;

    std::string file;
    const nlohmann::json& json() const { return *json_; }

    // A reader over the content; it refers to this asset, which must outlive it (so there is
    // none over a temporary asset).
    AssetReader Reader() const&;
    AssetReader Reader() const&& = delete;

private:
    std::shared_ptr<const nlohmann::json> json_;
};

}  // namespace eng
