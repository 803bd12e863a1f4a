/*
 * Reads typed values out of a parsed JSON tree and collects the problems it meets instead of
 * stopping at the first. A reader is a position in the tree, made of a node pointer and its path,
 * and readers made by Child and Index share one error list with their parent. The typed getters
 * find a value, check and convert it through an overload of Read, and return a default when that
 * fails. Callers therefore read everything they need first and call ThrowIfErrors at the end. A
 * reader with a null node gives defaults and adds no further errors.
 */
#include "engine/assets/AssetReader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"

namespace eng {

using nlohmann::json;

namespace {

// How a value of type T is named in messages, alone and in the plural.
template <class T>
struct Noun;
// The general template is only declared, so a type without a specialisation fails to compile. Each
// type that Read supports needs one here.
template <>
struct Noun<bool> {
    static std::string One() { return "a boolean"; }
    static std::string Many() { return "booleans"; }
};
template <>
struct Noun<int> {
    static std::string One() { return "an integer"; }
    static std::string Many() { return "integers"; }
};
template <>
struct Noun<int64_t> {
    static std::string One() { return "an integer"; }
    static std::string Many() { return "integers"; }
};
template <>
struct Noun<float> {
    static std::string One() { return "a number"; }
    static std::string Many() { return "numbers"; }
};
template <>
struct Noun<double> {
    static std::string One() { return "a number"; }
    static std::string Many() { return "numbers"; }
};
template <>
struct Noun<std::string> {
    static std::string One() { return "a string"; }
    static std::string Many() { return "strings"; }
};
template <>
struct Noun<Vec3> {
    static std::string One() { return "an array of 3 numbers [x, y, z]"; }
    static std::string Many() { return "arrays of 3 numbers [x, y, z]"; }
};
template <>
struct Noun<Vec2> {
    static std::string One() { return "an array of 2 numbers [x, y]"; }
    static std::string Many() { return "arrays of 2 numbers [x, y]"; }
};
template <>
struct Noun<Color> {
    static std::string One() { return "a colour [r, g, b] or [r, g, b, a]"; }
    static std::string Many() { return "colours [r, g, b] or [r, g, b, a]"; }
};
// Nesting works by recursion: for std::vector<std::vector<int>>, One() gives "an array of arrays
// of integers".
template <class T>
struct Noun<std::vector<T>> {
    static std::string One() { return "an array of " + Noun<T>::Many(); }
    static std::string Many() { return "arrays of " + Noun<T>::Many(); }
};

// What was found instead, for messages: the kind and, for short scalars, the value.
std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "object";
        case json::value_t::array:
            return "array of " + std::to_string(j.size()) + " elements";
        case json::value_t::string: {
            const std::string& s = j.get_ref<const std::string&>();
            if (s.size() > 40) return "string";
            // dump() adds quotes and escapes control characters, so a string holding a newline
            // still leaves the message on one line.
            return "string " + j.dump();
        }
        case json::value_t::boolean:
            return std::string("boolean ") + (j.get<bool>() ? "true" : "false");
        default:
            return "number " + j.dump();
    }
}

// Reads j as T into out; on a problem calls fail(path, problem) and returns false.
template <class Fail>
bool Read(const json& j, const std::string& path, bool& out, Fail& fail) {
    // Nothing is converted to a boolean: 0, 1 and "true" are all refused.
    if (!j.is_boolean())
        return fail(path, "expected " + Noun<bool>::One() + ", got " + Describe(j));
    out = j.get<bool>();
    return true;
}

// JSON numbers come in three forms, and each is range-checked in its own type before the cast to
// I. A whole number that does not fit falls through to the range message at the end, while a
// fraction or another kind of value returns earlier with its own message.
template <class I, class Fail>
bool ReadInteger(const json& j, const std::string& path, I& out, Fail& fail) {
    constexpr I lo = std::numeric_limits<I>::min();
    constexpr I hi = std::numeric_limits<I>::max();
    const std::string wanted = "expected " + Noun<I>::One();
    // This test must come first, because is_number_integer() is true for unsigned values too. Read
    // as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v <= static_cast<uint64_t>(hi)) {
            out = static_cast<I>(v);
            return true;
        }
    } else if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v >= lo && v <= hi) {
            out = static_cast<I>(v);
            return true;
        }
    } else if (j.is_number_float()) {
        // 3.0 is accepted as 3; 2.5 is not an integer.
        const double v = j.get<double>();
        if (v != std::trunc(v)) return fail(path, wanted + ", got " + Describe(j));
        // The upper bound is written as -lo because that is a power of two and exact as a double.
        // The largest int64_t, 9223372036854775807, would round up to 9223372036854775808, and a
        // test against it would let that value through to a cast that overflows.
        if (v >= static_cast<double>(lo) && v < -static_cast<double>(lo)) {
            const auto whole = static_cast<int64_t>(v);
            if (whole >= lo && whole <= hi) {
                out = static_cast<I>(whole);
                return true;
            }
        }
    } else {
        return fail(path, wanted + ", got " + Describe(j));
    }
    // For example, 3000000000 read as an int ends here, since it is whole but above 2147483647.
    return fail(path, wanted + " from " + std::to_string(lo) + " to " + std::to_string(hi) +
                          ", got " + Describe(j));
}

template <class Fail>
bool Read(const json& j, const std::string& path, int& out, Fail& fail) {
    return ReadInteger(j, path, out, fail);
}

template <class Fail>
bool Read(const json& j, const std::string& path, int64_t& out, Fail& fail) {
    return ReadInteger(j, path, out, fail);
}

template <class F, class Fail>
bool ReadReal(const json& j, const std::string& path, F& out, Fail& fail) {
    // Integers are accepted too, so 3 reads as 3.0.
    if (!j.is_number()) return fail(path, "expected " + Noun<F>::One() + ", got " + Describe(j));
    const double v = j.get<double>();
    // Has to come before the cast: 1e39 is a valid double but lies beyond the largest float, about
    // 3.4e38, and converting it would be undefined.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<F>::max())) {
        return fail(path,
                    "expected " + Noun<F>::One() + " in the range of a float, got " + Describe(j));
    }
    out = static_cast<F>(v);
    return true;
}

template <class Fail>
bool Read(const json& j, const std::string& path, float& out, Fail& fail) {
    return ReadReal(j, path, out, fail);
}

template <class Fail>
bool Read(const json& j, const std::string& path, double& out, Fail& fail) {
    return ReadReal(j, path, out, fail);
}

template <class Fail>
bool Read(const json& j, const std::string& path, std::string& out, Fail& fail) {
    if (!j.is_string()) {
        return fail(path, "expected " + Noun<std::string>::One() + ", got " + Describe(j));
    }
    out = j.get<std::string>();
    return true;
}

template <class Fail>
bool Read(const json& j, const std::string& path, Vec3& out, Fail& fail) {
    const std::string wanted = "expected " + Noun<Vec3>::One() + ", got ";
    // The size is settled before the elements are indexed below, and a shorter or longer array is
    // refused rather than padded or cut.
    if (!j.is_array() || j.size() != 3) return fail(path, wanted + Describe(j));
    for (const json& e : j) {
        // All elements are checked before the conversion, because get<float>() throws on a value
        // that is not a number. out stays untouched on failure.
        if (!e.is_number()) return fail(path, wanted + "an array holding " + Describe(e));
    }
    out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    return true;
}

template <class Fail>
bool Read(const json& j, const std::string& path, Vec2& out, Fail& fail) {
    const std::string wanted = "expected " + Noun<Vec2>::One() + ", got ";
    if (!j.is_array() || j.size() != 2) return fail(path, wanted + Describe(j));
    for (const json& e : j) {
        if (!e.is_number()) return fail(path, wanted + "an array holding " + Describe(e));
    }
    out = Vec2(j[0].get<float>(), j[1].get<float>());
    return true;
}

template <class Fail>
bool Read(const json& j, const std::string& path, Color& out, Fail& fail) {
    const std::string wanted = "expected " + Noun<Color>::One() + ", got ";
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        return fail(path,
                    wanted + (j.is_array() ? std::to_string(j.size()) + " numbers" : Describe(j)));
    }
    // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour and only a fourth element changes
    // it.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return fail(path, wanted + "an array holding " + Describe(j[i]));
        c[i] = j[i].get<float>();
        // Channels are fractions, so a colour written as [255, 0, 0] is refused. Only the first
        // bad channel is reported.
        if (c[i] < 0.0f || c[i] > 1.0f)
            return fail(path, "colour channels must lie between 0 and 1");
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

template <class T, class Fail>
bool Read(const json& j, const std::string& path, std::vector<T>& out, Fail& fail) {
    if (!j.is_array()) {
        return fail(path, "expected " + Noun<std::vector<T>>::One() + ", got " + Describe(j));
    }
    // Every element is checked, so that all bad elements are reported at once.
    std::vector<T> values(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        T value{};
        // The index becomes part of the path, so the third element of "prices" is reported as
        // "prices/2". For an array at the root the path is just "2", without a leading slash.
        if (Read(j[i], path.empty() ? std::to_string(i) : path + "/" + std::to_string(i), value,
                 fail)) {
            values[i] = std::move(value);
        } else {
            ok = false;
        }
    }
    // out is replaced only when every element was good, so the caller never sees a half-read
    // array.
    if (ok) out = std::move(values);
    return ok;
}

}  // namespace

// Only the address of root is kept, so the JSON tree must outlive this reader and all readers made
// from it, and must not be changed in the meantime.
AssetReader::AssetReader(const json& root, std::string file)
    : AssetReader(std::make_shared<Shared>(Shared{std::move(file), {}}), &root, "") {}

AssetReader::AssetReader(std::shared_ptr<Shared> shared, const json* node, std::string path)
    : shared_(std::move(shared)), node_(node), path_(std::move(path)) {}

std::string AssetReader::FieldPath(std::string_view name) const {
    if (path_.empty()) return std::string(name);
    return path_ + "/" + std::string(name);
}

// Builds messages such as: a.json: field "size/0": missing. At the root the path is empty and the
// field part is left out.
void AssetReader::Record(const std::string& path, std::string_view problem) {
    std::string message = shared_->file + ": ";
    if (!path.empty()) message += "field \"" + path + "\": ";
    message += problem;
    shared_->errors.push_back(std::move(message));
}

// Returns null both when the field is absent and when this reader has no object to look in.
// Absence is an error only if required is set, but a node that is not an object is reported either
// way.
const json* AssetReader::Field(std::string_view name, bool required) {
    if (node_ == nullptr) return nullptr;
    if (!node_->is_object()) {
        Record(path_, "expected an object with the field \"" + std::string(name) + "\", got " +
                          Describe(*node_));
        node_ = nullptr;  // reported once; later reads give defaults silently
        return nullptr;
    }
    // A key holding null counts as found, so it goes on to Read and is reported as a wrong type
    // even where the field is optional.
    const auto it = node_->find(name);
    if (it == node_->end()) {
        if (required) Record(FieldPath(name), "missing");
        return nullptr;
    }
    return &*it;
}

// An absent field gives the fallback without an error. A field of the wrong type or range also
// gives the fallback, but the problem is recorded.
template <AssetValue T>
T AssetReader::Opt(std::string_view name, T fallback) {
    const json* field = Field(name, false);
    if (field == nullptr) return fallback;
    auto fail = [this](const std::string& path, std::string_view problem) {
        Record(path, problem);
        // Returning false lets the Read overloads report and leave in one statement, return
        // fail(...).
        return false;
    };
    T out{};
    return Read(*field, FieldPath(name), out, fail) ? out : fallback;
}

// Returns an empty or zero value after an error, so the caller can go on and find further
// problems. That value must not be relied on until the errors have been checked.
template <AssetValue T>
T AssetReader::Req(std::string_view name) {
    const json* field = Field(name, true);
    if (field == nullptr) return T{};
    auto fail = [this](const std::string& path, std::string_view problem) {
        Record(path, problem);
        return false;
    };
    T out{};
    return Read(*field, FieldPath(name), out, fail) ? out : T{};
}

// Reads the reader's own node rather than a field of it, which suits array elements reached
// through Index. A null node is not reported here, because the step that lost it, or one before
// it, has already recorded the problem.
template <AssetValue T>
T AssetReader::As() {
    if (node_ == nullptr) return T{};
    auto fail = [this](const std::string& path, std::string_view problem) {
        Record(path, problem);
        return false;
    };
    T out{};
    return Read(*node_, path_, out, fail) ? out : T{};
}

// This and the next three are shorthands for Opt, so an absent field is not an error in any of
// them.
bool AssetReader::Bool(std::string_view name, bool fallback) {
    return Opt<bool>(name, fallback);
}
int AssetReader::Int(std::string_view name, int fallback) {
    return Opt<int>(name, fallback);
}
float AssetReader::Float(std::string_view name, float fallback) {
    return Opt<float>(name, fallback);
}
std::string AssetReader::String(std::string_view name, std::string fallback) {
    return Opt<std::string>(name, std::move(fallback));
}

// The child is required, and a missing or scalar one is recorded. The reader returned then has a
// null node, so reading the fields below it adds no more messages.
AssetReader AssetReader::Child(std::string_view name) {
    const json* field = Field(name, true);
    if (field != nullptr && !field->is_object() && !field->is_array()) {
        Record(FieldPath(name), "expected an object or an array, got " + Describe(*field));
        field = nullptr;
    }
    return AssetReader(shared_, field, FieldPath(name));
}

AssetReader AssetReader::Index(size_t i) {
    const std::string path = path_.empty() ? std::to_string(i) : path_ + "/" + std::to_string(i);
    if (node_ == nullptr) return AssetReader(shared_, nullptr, path);
    if (!node_->is_array()) {
        Record(path_, "expected an array, got " + Describe(*node_));
        node_ = nullptr;  // reported once; later reads give defaults silently
        return AssetReader(shared_, nullptr, path);
    }
    if (i >= node_->size()) {
        // Recorded against the array, not the element: Index(3) on two elements says that at least
        // 4 were expected and 2 found. The node is kept, so other indexes still work and each one
        // too large adds its own message.
        Record(path_, "expected at least " + std::to_string(i + 1) + " elements, got " +
                          std::to_string(node_->size()));
        return AssetReader(shared_, nullptr, path);
    }
    return AssetReader(shared_, &(*node_)[i], path);
}

// Records nothing, so it can be used to probe for a field. A key that holds null counts as
// present.
bool AssetReader::Has(std::string_view name) const {
    return node_ != nullptr && node_->is_object() && node_->find(name) != node_->end();
}

bool AssetReader::IsArray() const {
    return node_ != nullptr && node_->is_array();
}
bool AssetReader::IsObject() const {
    return node_ != nullptr && node_->is_object();
}

// Gives 0 for anything but an array, without an error, so a loop over the elements simply does not
// run. Objects count as 0 too.
size_t AssetReader::Size() const {
    return IsArray() ? node_->size() : 0;
}

// nlohmann::json keeps object keys sorted, so they come in that order and not in the order of the
// file.
std::vector<std::string> AssetReader::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
    return keys;
}

// For checks the caller makes itself, such as a relation between two fields. The problem joins the
// same list and gets the same file and path prefix.
void AssetReader::Fail(std::string_view problem) {
    Record(path_, problem);
}

void AssetReader::Fail(std::string_view name, std::string_view problem) {
    Record(FieldPath(name), problem);
}

// The list is shared, so this covers errors found through every reader of the same root, not just
// this one.
bool AssetReader::Ok() const {
    return shared_->errors.empty();
}

const std::vector<std::string>& AssetReader::Errors() const {
    return shared_->errors;
}

void AssetReader::ThrowIfErrors() const {
    // The exception gets its own copy of the list, so it stays valid after the readers are gone.
    if (!Ok()) throw AssetError(shared_->errors);
}

const std::string& AssetReader::File() const {
    return shared_->file;
}

// The templates are defined in this source file, so every type that other files use must be
// instantiated here or the program will not link. A new type also needs a Read overload and a
// Noun.
#define IDLEWARD_ASSET_VALUE(T)                                        \
    template T AssetReader::Opt<T>(std::string_view name, T fallback); \
    template T AssetReader::Req<T>(std::string_view name);             \
    template T AssetReader::As<T>();
IDLEWARD_ASSET_VALUE(bool)
IDLEWARD_ASSET_VALUE(int)
IDLEWARD_ASSET_VALUE(int64_t)
IDLEWARD_ASSET_VALUE(float)
IDLEWARD_ASSET_VALUE(double)
IDLEWARD_ASSET_VALUE(std::string)
IDLEWARD_ASSET_VALUE(Vec2)
IDLEWARD_ASSET_VALUE(Vec3)
IDLEWARD_ASSET_VALUE(Color)
IDLEWARD_ASSET_VALUE(std::vector<int>)
IDLEWARD_ASSET_VALUE(std::vector<int64_t>)
IDLEWARD_ASSET_VALUE(std::vector<float>)
IDLEWARD_ASSET_VALUE(std::vector<double>)
IDLEWARD_ASSET_VALUE(std::vector<std::string>)
IDLEWARD_ASSET_VALUE(std::vector<Vec3>)
IDLEWARD_ASSET_VALUE(std::vector<std::vector<int>>)
IDLEWARD_ASSET_VALUE(std::vector<std::vector<float>>)
#undef IDLEWARD_ASSET_VALUE

}  // namespace eng
