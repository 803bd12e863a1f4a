/*
 * Keeps parsed JSON behind a shared pointer to const, so copies of an asset share one document.
 */
#include "engine/assets/JsonAsset.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace eng {

JsonAsset::JsonAsset() : json_(std::make_shared<const nlohmann::json>()) {}

JsonAsset::JsonAsset(std::string f, nlohmann::json content)
    : file(std::move(f)), json_(std::make_shared<const nlohmann::json>(std::move(content))) {}

JsonAsset::~JsonAsset() = default;
JsonAsset::JsonAsset(const JsonAsset&) = default;
// Moving leaves the source's json_ null, so assign to it again before calling json() or Reader().
JsonAsset::JsonAsset(JsonAsset&&) noexcept = default;
JsonAsset& JsonAsset::operator=(const JsonAsset&) = default;
JsonAsset& JsonAsset::operator=(JsonAsset&&) noexcept = default;

AssetReader JsonAsset::Reader() const& {
    return AssetReader(*json_, file);
}

}  // namespace eng
