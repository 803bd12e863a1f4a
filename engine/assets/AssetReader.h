#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace eng {

// The value types a field can be read as. A Vec2 is [x, y]; a Color is [r, g, b] or
// [r, g, b, a] with every channel from 0 to 1.
template <class T>
concept AssetValue = std::is_same_v<T, bool> || std::is_same_v<T, int> ||
    std::is_same_v<T, int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Color> || std::is_same_v<T, std::vector<int>> ||
    std::is_same_v<T, std::vector<int64_t>> || std::is_same_v<T, std::vector<float>> ||
    std::is_same_v<T, std::vector<double>> || std::is_same_v<T, std::vector<std::string>> ||
    std::is_same_v<T, std::vector<Vec3>> || std::is_same_v<T, std::vector<std::vector<int>>> ||
    std::is_same_v<T, std::vector<std::vector<float>>>;

// Reads typed fields out of one JSON object (or the elements of one array) of an asset file.
// Problems do not stop the reading: each is recorded with the file and the field's path
// ("levels/2/初始金额") and the read gives the default, so a loader checks every field and
// reports all problems at once. Readers made by Child and Index share the list of problems
// with the reader they came from. The JSON must outlive every reader over it.
class AssetReader {
public:
    AssetReader(const nlohmann::json& root, std::string file);
    // The JSON must outlive the reader, so a temporary will not do.
    AssetReader(nlohmann::json&& root, std::string file) = delete;

    // Optional fields: the default when absent; present with the wrong type is a problem.
    bool Bool(std::string_view name, bool fallback);
    int Int(std::string_view name, int fallback);
    float Float(std::string_view name, float fallback);
    std::string String(std::string_view name, std::string fallback);
    template <AssetValue T>
    T Opt(std::string_view name, T fallback);
    // A required field: absent or of the wrong type is a problem, and the result is T{}.
    template <AssetValue T>
    T Req(std::string_view name);
    // The value this reader stands on (an array element, say), as T.
    template <AssetValue T>
    T As();

    // A required field holding an object or an array. When it is absent or of another type
    // the problem is recorded once and the returned reader reads nothing but defaults.
    AssetReader Child(std::string_view name);
    // Element i of the array this reader stands on.
    AssetReader Index(size_t i);

    bool Has(std::string_view name) const;
    bool IsArray() const;
    bool IsObject() const;
    // The number of elements of an array (0 for anything else).
    size_t Size() const;
    // The field names of an object, sorted by name (as the JSON library keeps them).
    std::vector<std::string> Keys() const;

    // Records a problem that the loader found itself, about this node or one of its fields.
    void Fail(std::string_view problem);
    void Fail(std::string_view name, std::string_view problem);

    bool Ok() const;
    const std::vector<std::string>& Errors() const;
    // Throws AssetError with every problem recorded so far, if there is any.
    void ThrowIfErrors() const;

    const std::string& File() const;
    // This node's path in the file, "" for the whole file.
    const std::string& Path() const { return path_; }

private:
    struct Shared {
        std::string file;
        std::vector<std::string> errors;
    };

    AssetReader(std::shared_ptr<Shared> shared, const nlohmann::json* node, std::string path);
    // The field, or nullptr after recording why not (absent and required, or this node not
    // an object).
    const nlohmann::json* Field(std::string_view name, bool required);
    std::string FieldPath(std::string_view name) const;
    void Record(const std::string& path, std::string_view problem);

    std::shared_ptr<Shared> shared_;
    // nullptr for a reader over something that failed: it reads only defaults, silently.
    const nlohmann::json* node_;
    std::string path_;
};

}  // namespace eng
