// idleward: the game in a window. Without a display it runs on SDL's offscreen driver, so
// `idleward --frames 60 --screenshot shot.png` also works headless.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "engine/audio/AudioOutput.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShowcaseScene.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoop.h"
#include "engine/runtime/ExitSignals.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/sound/Sound.h"
#include "engine/store/KeyValueStore.h"
#include "game/Game.h"

namespace {

struct LaunchOptions {
    int frames = -1;         // frames to run (-1: until the window closes)
    std::string screenshot;  // write the last frame here as PNG, then exit
    int width = 540;
    int height = 960;
    std::string savePath;  // empty: the player's default save
    int maxFrameRate = 0;  // 0: the game's own target
    uint64_t seed = 0;
    bool seedGiven = false;  // otherwise every run draws differently
    bool fullscreen = false;
    bool stats = false;     // start with the F3 statistics shown
    bool showcase = false;  // the engine's test clinic instead of the game
    bool designer = false;  // start with the designer view of the level's markers (F2)
    int samples = 4;        // multisampling: 1 (off), 2 or 4
};

void Usage() {
    std::fprintf(
        stderr,
        "usage: idleward [--frames N] [--screenshot PATH] [--size WxH] [--save PATH] [--fps N]\n"
        "                [--seed N] [--msaa 1|2|4] [--fullscreen] [--stats] [--designer]\n"
        "                [--showcase]\n"
        "  --screenshot PATH  run N frames (default 60) with a fixed step, write the last as PNG, "
        "exit\n"
        "  --fps N            keep to at most N frames a second (saves battery)\n"
        "  --msaa 1|2|4       multisampling (default 4; 1 turns it off on slow machines)\n"
        "  --designer         start with the level's markers shown (F2 toggles them)\n"
        "  --showcase         show the engine's test clinic\n");
}

bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Returns false (after saying why) on a bad command line.
bool Parse(int argc, char** argv, LaunchOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long long n = 0;
        if (a == "--frames" && hasValue && ParseInt(argv[i + 1], 1, 100000000, n)) {
            o.frames = int(n);
            ++i;
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--size" && hasValue) {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(argv[i + 1], "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                w > 8192 || h > 8192) {
                std::fprintf(stderr,
                             "idleward: --size wants WIDTHxHEIGHT (64 to 8192), not \"%s\"\n",
                             argv[i + 1]);
                return false;
            }
            o.width = w;
            o.height = h;
            ++i;
        } else if (a == "--save" && hasValue) {
            o.savePath = argv[++i];
        } else if (a == "--fps" && hasValue && ParseInt(argv[i + 1], 1, 1000, n)) {
            o.maxFrameRate = int(n);
            ++i;
        } else if (a == "--seed" && hasValue && ParseInt(argv[i + 1], 0, (1LL << 62), n)) {
            o.seed = uint64_t(n);
            o.seedGiven = true;
            ++i;
        } else if (a == "--msaa" && hasValue && ParseInt(argv[i + 1], 1, 4, n) && n != 3) {
            o.samples = int(n);
            ++i;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--designer") {
            o.designer = true;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else {
            std::fprintf(stderr, "idleward: unknown or incomplete argument \"%s\"\n", a.c_str());
            Usage();
            return false;
        }
    }
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 60;
    return true;
}

// Builds what the window shows: the game (or, with --showcase, the engine's test clinic).
bool StartGame(eng::World& world, const LaunchOptions& options) {
    if (options.showcase) {
        eng::Random::Seed(options.seed);
        // The test clinic keeps nothing: an in-memory save stands in for the player's.
        world.Install<eng::KeyValueStore>().Open(eng::KeyValueStore::kInMemory);
        eng::ShowcaseScene::Build(world);
        return true;
    }
    GameOptions game;
    game.savePath = options.savePath;
    const bool repeatable = options.seedGiven || !options.screenshot.empty();
    game.seed = repeatable ? options.seed : uint64_t(std::time(nullptr));
    game.headless = false;
    game.designerView = options.designer;
    if (!BootGame(world, game)) {
        std::fprintf(stderr, "idleward: the game could not start (see the messages above)\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The window's and the renderer's threads leave the exit signals to the main thread.
    eng::ExitSignals::Hold();
    LaunchOptions options;
    if (!Parse(argc, argv, options)) return 2;
    try {
        eng::Window::Options wo;
        wo.width = options.width;
        wo.height = options.height;
        wo.fullscreen = options.fullscreen;
        eng::Window window(wo);
        eng::Renderer::Options ro;
        ro.samples = options.samples;
        ro.cacheDir = eng::Renderer::DefaultCacheDir();
        eng::Renderer renderer(window, ro);
        renderer.overlay().visible = options.stats;
        eng::World world;
        eng::InstallServices(world);
        renderer.Attach(world);
        // The sound effects, heard where there is an audio device and silent where there is none.
        eng::AudioOutput audio(world.Get<eng::Sound>());
        if (!StartGame(world, options)) return 1;

        eng::WindowLoop loop(window, renderer, world);
        eng::WindowLoop::Options lo;
        lo.frames = options.frames;
        lo.maxFrameRate = options.maxFrameRate;
        const bool screenshot = !options.screenshot.empty();
        lo.fixedStep = screenshot;
        lo.present = !screenshot || !window.offscreen();
        eng::ExitSignals::Install();
        loop.Run(lo);
        if (!eng::FinalCommit(world, "idleward")) return 3;
        if (const int signal = eng::ExitSignals::Requested()) return 128 + signal;
        if (screenshot && !renderer.Screenshot().WritePng(options.screenshot)) return 1;
        return eng::Log::Errors().empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idleward: %s\n", e.what());
        return 1;
    }
}
