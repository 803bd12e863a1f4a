// Fuzzes the content loaders: one content file (the first byte picks which) is replaced by the
// rest of the input and the game starts on a player's save and plays a second. Every input
// must end in a started game or a clear error, never a crash or a hang, and a game that does not
// start leaves the save exactly as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "game/Game.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {
    "game.json",
    "scenes/level0.json",
    "templates/stations.json",
    "templates/unlock.json",
    "templates/characters.json",
    "templates/signs.json",
    "templates/effects.json",
    "templates/materials.json",
    "taskdata0.json",
    "Data/taskstate_0.json",
};

const fs::path& Dir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("idleward-fuzz-content-" + std::to_string(getpid()));
    return dir;
}
fs::path Content() {
    return Dir() / "content";
}
fs::path Save() {
    return Dir() / "save.db";
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_content: %s\n", what);
    std::abort();
}

std::string& PlayersSave() {
    static std::string bytes;
    return bytes;
}

// Starts the game on the content copy and the save; true when it started.
bool Play(double seconds) {
    eng::World world;
    GameOptions options;
    options.savePath = Save().string();
    options.seed = 1;
    options.contentRoot = Content().string();
    if (!BootGame(world, options)) return false;
    world.RunSeconds(seconds);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::SetEcho(false);
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    fs::copy(std::string(IDLEWARD_SOURCE_DIR) + "/content", Content(), fs::copy_options::recursive);
    // A player's save, made by a short game on the real content.
    if (!Play(2.0)) Fail("the game does not start on its own content");
    PlayersSave() = ReadFile(Save());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const fs::path file = Content() / kFiles[data[0] % std::size(kFiles)];
    const std::string original = ReadFile(file);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        << std::string(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (const auto& e : fs::directory_iterator(Dir())) {
        if (e.path().filename().string().rfind("save.db", 0) == 0) fs::remove(e.path());
    }
    std::ofstream(Save(), std::ios::binary) << PlayersSave();
    eng::Log::Clear();
    if (!Play(1.0)) {
        if (eng::Log::Errors().empty()) Fail("the game did not start and said nothing");
        if (ReadFile(Save()) != PlayersSave()) Fail("a game that did not start changed the save");
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    return 0;
}
