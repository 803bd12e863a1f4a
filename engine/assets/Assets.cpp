/*
 * Turns asset names into files under one root folder and parses those files as JSON. LoadJson
 * first has Resolve settle on a path, then reads the bytes, checks their size and hands the text
 * to a parse that watches for repeated keys. Each failure it checks for, from a missing file to
 * bad syntax, leaves as an AssetError starting with the resolved path. The root is fixed at
 * construction, and nothing is cached, so each load reads the disk again.
 */
#include "engine/assets/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonAsset.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const fs::path& p) {
    // The error_code overload makes a path that can't be examined count as "no" instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string DefaultRoot() {
    const char* env = std::getenv("IDLEWARD_CONTENT");
    // A variable that is set but empty counts as unset. A non-empty one is taken without checking
    // that the folder exists.
    if (env != nullptr && *env != '\0') return env;
    if (IsDirectory("content")) return "content";
#ifdef IDLEWARD_SOURCE_DIR
    const fs::path source = fs::path(IDLEWARD_SOURCE_DIR) / "content";
    if (IsDirectory(source)) return source.generic_string();
#endif
    // With no folder found, the relative name still serves as root, so the failure surfaces at the
    // first load, with a path in its message.
    return "content";
}

bool EndsWithJson(std::string_view path) {
    constexpr std::string_view ext = ".json";
    return path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext;
}

// The parser's message without its "[json.exception.parse_error.101] " tag.
std::string ParserMessage(const std::exception& e) {
    std::string what = e.what();
    const size_t tag = what.find("] ");
    // Both conditions must hold, so a message without the tag passes through whole. The 2 covers
    // the bracket and the space after it.
    if (what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) what.erase(0, tag + 2);
    return what;
}

// A key met twice in one object: JSON readers keep one of the two silently (the last), so a
// file that says "count": 7 and then "count": 3 would lose what the first said.
struct DuplicateKey {
    std::string message;
};

// Parses text, refusing any object that has the same key twice; the message names the key and
// the object's place ("tasks[2]").
nlohmann::json ParseWithoutDuplicates(const std::string& text) {
    struct Frame {
        bool object = false;
        std::set<std::string> keys;
        std::string key;
        long index = -1;
    };
    // One frame per object or array still open, innermost last. An object's frame holds the keys
    // met so far and the current one; an array's frame holds the current element's index.
    std::vector<Frame> frames;
    auto place = [&frames] {
        std::string path;
        for (const Frame& f : frames) {
            // The innermost frame is the object with the repeated key, so it adds nothing to its
            // own path. For {"tasks": [{}, {}, {"id": 1, "id": 2}]} the outer frames give "tasks"
            // and then "[2]".
            if (&f == &frames.back()) break;
            path +=
                f.object ? (path.empty() ? "" : ".") + f.key : "[" + std::to_string(f.index) + "]";
        }
        return path.empty() ? std::string("the top object") : "\"" + path + "\"";
    };
    using Event = nlohmann::json::parse_event_t;
    auto callback = [&](int, Event event, nlohmann::json& parsed) {
        const bool starts = event == Event::object_start || event == Event::array_start;
        // Counts the element in the enclosing array, so it must run before the push below makes
        // the new container the innermost frame. Starting from -1, the first element gets index 0.
        if ((starts || event == Event::value) && !frames.empty() && !frames.back().object)
            ++frames.back().index;
        if (starts) frames.push_back(Frame{event == Event::object_start, {}, {}, -1});
        if (event == Event::object_end || event == Event::array_end) frames.pop_back();
        if (event == Event::key) {
            const std::string key = parsed.get<std::string>();
            if (!frames.back().keys.insert(key).second) {
                throw DuplicateKey{"the key \"" + key + "\" appears twice in " + place() +
                                   "; each key may be given once"};
            }
            frames.back().key = key;
        }
        // True tells the parser to keep the value; false would drop it from the result.
        return true;
    };
    return nlohmann::json::parse(text, callback);
}

}  // namespace

Assets::Assets(std::string root) : root_(root.empty() ? DefaultRoot() : std::move(root)) {}

std::string Assets::Resolve(std::string_view relpath) const {
    const fs::path root(Root());
    const fs::path plain = root / fs::path(std::string(relpath));
    if (IsFile(plain)) return plain.generic_string();
    const fs::path withJson = root / fs::path(std::string(relpath) + ".json");
    // When neither file exists, "levels" is reported as "levels.json", while "levels.json" stays
    // as it is rather than becoming "levels.json.json".
    if (IsFile(withJson) || !EndsWithJson(relpath)) return withJson.generic_string();
    return plain.generic_string();
}

bool Assets::Exists(std::string_view relpath) const {
    return IsFile(Resolve(relpath));
}

JsonAsset Assets::LoadJson(std::string_view relpath) const {
    const std::string file = Resolve(relpath);
    if (!IsFile(file)) throw AssetError(file + ": file not found");
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) throw AssetError(file + ": cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw AssetError(file + ": cannot be read");
    // Content files are a few kilobytes; one this large is not content.
    constexpr size_t kLargest = 16u << 20;
    if (text.size() > kLargest) {
        throw AssetError(file + ": " + std::to_string(text.size()) +
                         " bytes, larger than any content file may be (16 MB)");
    }
    try {
        // DuplicateKey isn't derived from a standard exception, so it needs its own handler below.
        return JsonAsset(file, ParseWithoutDuplicates(text));
    } catch (const DuplicateKey& e) {
        throw AssetError(file + ": " + e.message);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double (1e999).
        throw AssetError(file + ": invalid JSON: " + ParserMessage(e));
    }
}

}  // namespace eng
