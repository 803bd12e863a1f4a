// Fuzzes the save opener: the game starts on a save made from the input and plays a second.
// The first byte picks the form of the rest:
//   0: the bytes of the save file itself (seeds: real saves), so damaged files of every kind;
//   1: lines "key=number" or "key=\"text\"" written into a new save, so any stored value.
// Every input must end in a started game or a clear error, never a crash or a hang; a file
// that is not a readable save is moved aside unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("idleward-fuzz-save-" + std::to_string(getpid()));
    return dir;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_save_open: %s\n", what);
    std::abort();
}

// Writes "key=value" lines into a new save at path.
void WriteValues(const std::string& path, const std::string& text) {
    eng::KeyValueStore store;
    if (!store.Open(path).ok()) Fail("a new save could not be made");
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (!value.empty() && value[0] == '"') {
            store.SetString(
                key, value.substr(1, value.size() >= 2 && value.back() == '"' ? value.size() - 2
                                                                              : value.size() - 1));
        } else {
            store.SetInt(key, int32_t(std::strtoll(value.c_str(), nullptr, 10)));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    const std::string path = (Dir() / "save.db").string();
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool raw = data[0] % 2 == 0;
    if (raw) {
        std::ofstream(path, std::ios::binary) << rest;
    } else {
        WriteValues(path, rest);
    }
    eng::Log::Clear();
    {
        eng::World world;
        GameOptions options;
        options.savePath = path;
        options.seed = 1;
        options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        if (BootGame(world, options)) {
            world.RunFrames(120);
        } else if (eng::Log::Errors().empty()) {
            Fail("the game did not start and said nothing");
        }
    }
    // A file that could not be read was kept, byte for byte.
    if (raw) {
        for (const auto& e : fs::directory_iterator(Dir())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("save.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
                ReadFile(e.path()) != rest) {
                Fail("a save moved aside was changed");
            }
        }
    }
    return 0;
}
