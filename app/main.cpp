// idleward: the game in a window. Without a display it runs on SDL's offscreen driver, so
// `idleward --frames 60 --screenshot shot.png` also works headless. `idleward --help` lists the
// arguments.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "driver/FrameHost.h"
#include "driver/GameDriver.h"
#include "driver/ScriptFile.h"
#include "driver/ScriptParser.h"
#include "driver/ScriptRunner.h"
#include "engine/audio/AudioOutput.h"
#include "engine/camera/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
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
    std::string script;      // play this script, then exit
    int width = 540;
    int height = 960;
    std::string savePath;  // empty: the player's default save (a throw-away one for runs)
    bool saveGiven = false;
    int maxFrameRate = 0;  // 0: the game's own target
    uint64_t seed = 0;
    bool seedGiven = false;  // otherwise every run draws differently
    bool fullscreen = false;
    bool stats = false;         // start with the F3 statistics shown
    bool designer = false;      // start with the designer view of the level's markers (F2)
    int samples = 4;            // multisampling: 1 (off), 2 or 4
    std::string exportTo;       // write the save to this file, then exit (no window)
    std::string importFrom;     // replace the save with this file's, then exit (no window)
    long long awaySeconds = 0;  // start as if this long had passed since the last play
    bool help = false;
};

const char* kUsage =
    "usage: idleward [--save PATH] [--size WxH] [--fps N] [--seed N] [--msaa 1|2|4]\n"
    "                [--frames N] [--screenshot PATH] [--script FILE|-] [--fullscreen]\n"
    "                [--stats] [--designer] [--away SECONDS] [--help]\n"
    "       idleward [--save PATH] --export FILE | --import FILE\n"
    "  --save PATH        the save file (default: the player's save; runs with --frames,\n"
    "                     --screenshot or --script use a throw-away save unless this is given)\n"
    "  --size WxH         window size, 64 to 8192 each way (default 540x960)\n"
    "  --fps N            keep to at most N frames a second, 1 to 1000 (saves battery)\n"
    "  --seed N           random seed, 0 to 4611686018427387904\n"
    "  --msaa 1|2|4       multisampling (default 4; 1 turns it off on slow machines)\n"
    "  --frames N         run N frames (1 to 100000000) with a fixed step, then exit\n"
    "  --screenshot PATH  write the last frame as PNG (after --frames N, default 60); only\n"
    "                     that frame is drawn\n"
    "  --script FILE|-    play a script (the idleward-sim language plus screenshot PATH)\n"
    "                     from FILE, or from standard input for -\n"
    "  --designer         start with the level's markers shown (F2 toggles them)\n"
    "  --away SECONDS     start as if that long had passed since the save was last played,\n"
    "                     0 to 1000000000 (the shop is credited for at most 8 h)\n"
    "  --export FILE      write the whole save to FILE (one file, a save by itself) and exit\n"
    "  --import FILE      replace the save with the save in FILE (a file --export or the page's\n"
    "                     Export wrote) and exit; FILE is checked first and the save it\n"
    "                     replaces is kept beside it (--import that backup goes back)\n"
    "  --fullscreen, --stats\n"
    "                     start fullscreen / with the frame statistics shown\n";

bool ParseInt(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.size() > 20) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Reads the arguments; returns what is wrong (naming the argument and its range), or "".
std::string Parse(const std::vector<std::string>& args, LaunchOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--fullscreen" || a == "--stats" || a == "--designer") {
            (a == "--fullscreen" ? o.fullscreen : a == "--stats" ? o.stats : o.designer) = true;
            continue;
        }
        const bool takesValue = a == "--frames" || a == "--screenshot" || a == "--size" ||
                                a == "--save" || a == "--fps" || a == "--seed" || a == "--msaa" ||
                                a == "--script" || a == "--export" || a == "--import" ||
                                a == "--away";
        if (!takesValue) return "unknown argument \"" + a + "\"";
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--frames") {
            if (!ParseInt(v, 1, 100000000, n)) {
                return "--frames must be a whole number from 1 to 100000000, not \"" + v + "\"";
            }
            o.frames = int(n);
        } else if (a == "--screenshot") {
            o.screenshot = v;
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--export") {
            o.exportTo = v;
        } else if (a == "--import") {
            o.importFrom = v;
        } else if (a == "--save") {
            o.savePath = v;
            o.saveGiven = true;
        } else if (a == "--size") {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                w > 8192 || h > 8192) {
                return "--size must be WIDTHxHEIGHT, each 64 to 8192, not \"" + v + "\"";
            }
            o.width = w;
            o.height = h;
        } else if (a == "--fps") {
            if (!ParseInt(v, 1, 1000, n)) return "--fps must be from 1 to 1000, not \"" + v + "\"";
            o.maxFrameRate = int(n);
        } else if (a == "--away") {
            if (!ParseInt(v, 0, 1000000000, n)) {
                return "--away must be a whole number of seconds from 0 to 1000000000, not \"" + v +
                       "\"";
            }
            o.awaySeconds = n;
        } else if (a == "--seed") {
            if (!ParseInt(v, 0, (1LL << 62), n)) {
                return "--seed must be a whole number from 0 to 4611686018427387904, not \"" + v +
                       "\"";
            }
            o.seed = uint64_t(n);
            o.seedGiven = true;
        } else {
            if (!ParseInt(v, 1, 4, n) || n == 3)
                return "--msaa must be 1, 2 or 4, not \"" + v + "\"";
            o.samples = int(n);
        }
    }
    if (!o.exportTo.empty() || !o.importFrom.empty()) {
        const bool alone = o.exportTo.empty() != o.importFrom.empty() && o.frames < 0 &&
                           o.screenshot.empty() && o.script.empty();
        if (!alone) return "--export and --import each run on their own (with --save PATH at most)";
    }
    if (!o.screenshot.empty() && o.frames < 0 && o.script.empty()) o.frames = 60;
    return "";
}

// A run (frames, screenshot or script) keeps the player's save out of it unless --save is given.
bool ThrowAwaySave(const LaunchOptions& o) {
    return !o.saveGiven && (o.frames >= 0 || !o.screenshot.empty() || !o.script.empty());
}

// True when the file can be written; a file made only to find out is removed again.
bool Writable(const std::string& path) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    bool ok = false;
    {
        std::ofstream file(path, std::ios::binary | std::ios::app);
        ok = bool(file);
    }
    if (ok && !existed) std::filesystem::remove(path, ec);
    return ok;
}

// Starts the game in the window's world.
bool StartGame(eng::World& world, const LaunchOptions& options) {
    GameOptions game;
    game.savePath = ThrowAwaySave(options) ? eng::KeyValueStore::kInMemory : options.savePath;
    const bool repeatable = options.seedGiven || ThrowAwaySave(options);
    game.seed = repeatable ? options.seed : uint64_t(std::time(nullptr));
    game.headless = false;
    game.designerView = options.designer;
    game.awaySeconds = options.awaySeconds;
    if (!BootGame(world, game)) {
        std::fprintf(stderr, "idleward: the game could not start (see the messages above)\n");
        return false;
    }
    return true;
}

// One fixed-step frame of the window for a script: events, the world, and the picture only
// when it is shown on a real display.
class WindowHost : public FrameHost {
public:
    WindowHost(eng::Window& window, eng::Renderer& renderer, eng::WindowLoop& loop,
               eng::World& world)
        : window_(window), renderer_(renderer), loop_(loop), world_(world) {}

    bool stopped() const override { return eng::ExitSignals::Requested() != 0; }

    void Frame() override {
        if (stopped()) return;
        loop_.PumpEvents();
        const glm::ivec2 size = window_.drawableSize();
        world_.Get<eng::Screen>().SetSize(size.x, size.y);
        world_.Frame(world_.clock().fixedStep());
        if (renderer_.drawing) renderer_.Present();
    }

    std::string Screenshot(const std::string& path) override {
        if (!Writable(path)) return "cannot write the screenshot " + path;
        renderer_.Render(world_);
        if (!renderer_.Screenshot().WritePng(path)) return "cannot write the screenshot " + path;
        std::printf("idleward: wrote %s\n", path.c_str());
        std::fflush(stdout);
        return "";
    }

private:
    eng::Window& window_;
    eng::Renderer& renderer_;
    eng::WindowLoop& loop_;
    eng::World& world_;
};

// Plays the script in the window; 0, or 3 when a line fails (the line is named).
int RunScript(const std::vector<ScriptCommand>& commands, eng::Window& window,
              eng::Renderer& renderer, eng::WindowLoop& loop, eng::World& world,
              const std::string& scriptPath) {
    WindowHost host(window, renderer, loop, world);
    GameDriver driver(world, host);
    ScriptRunner runner(driver, host, std::cout);
    const ScriptRunner::Outcome outcome = runner.Run(commands);
    if (outcome.ok) return 0;
    std::fprintf(stderr, "idleward: %s: %s\n", scriptPath.c_str(), outcome.message.c_str());
    return 3;
}

// --export FILE / --import FILE: the save out to a file or in from one, with no window. 0 when
// done, 1 when refused (the reason is printed; the save is as it was).
int ExchangeSave(const LaunchOptions& o) {
    const std::string save = o.saveGiven ? o.savePath : eng::KeyValueStore::DefaultPath();
    eng::Log::SetEcho(false);
    eng::KeyValueStore store;
    const eng::KeyValueStore::OpenResult opened = store.Open(save);
    if (!opened.ok()) {
        std::fprintf(stderr, "idleward: %s\n", opened.message.c_str());
        return 1;
    }
    if (!o.exportTo.empty()) {
        if (const std::string why = store.ExportTo(o.exportTo); !why.empty()) {
            std::fprintf(stderr, "idleward: cannot export the save %s to %s: %s\n", save.c_str(),
                         o.exportTo.c_str(), why.c_str());
            return 1;
        }
        std::printf("idleward: exported the save %s to %s\n", save.c_str(), o.exportTo.c_str());
        return 0;
    }
    const eng::KeyValueStore::ImportResult r = store.Import(o.importFrom);
    if (!r.ok()) {
        std::fprintf(stderr, "idleward: %s\n", r.message.c_str());
        return 1;
    }
    std::printf(
        "idleward: imported %s into the save %s (%zu keys); the save it replaced is kept at %s "
        "(idleward --import %s goes back to it)\n",
        o.importFrom.c_str(), save.c_str(), r.keys, r.backup.c_str(), r.backup.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The window's and the renderer's threads leave the exit signals to the main thread.
    eng::ExitSignals::Hold();
    eng::ExitSignals::IgnoreFileSizeLimit();
    LaunchOptions options;
    if (const std::string e = Parse(std::vector<std::string>(argv + 1, argv + argc), options);
        !e.empty()) {
        std::fprintf(stderr, "idleward: %s (idleward --help lists the arguments)\n", e.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.exportTo.empty() || !options.importFrom.empty()) return ExchangeSave(options);
    std::vector<ScriptCommand> commands;
    if (!options.script.empty()) {
        std::string text;
        if (const std::string why = ScriptFile::Read(options.script, text); !why.empty()) {
            std::fprintf(stderr, "idleward: cannot read the script %s: %s\n",
                         options.script.c_str(), why.c_str());
            return 2;
        }
        ScriptParser::Result parsed = ScriptParser::Parse(text, true);
        if (!parsed.ok()) {
            std::fprintf(stderr, "idleward: %s: %s\n", options.script.c_str(),
                         parsed.error.c_str());
            return 2;
        }
        commands = std::move(parsed.commands);
    }
    // No picture may land on the save, its log or its lock, by any name: refused before anything
    // runs. (Without --save a run that takes pictures plays on a save kept in memory.)
    {
        std::vector<std::string> pictures;
        if (!options.screenshot.empty()) pictures.push_back(options.screenshot);
        for (const ScriptCommand& c : commands) {
            if (c.kind == ScriptCommand::Kind::Screenshot) pictures.push_back(c.text);
        }
        const std::string save = options.saveGiven ? options.savePath : "";
        for (const std::string& picture : pictures) {
            if (const std::string clash = eng::KeyValueStore::OutputClash(picture, save);
                !clash.empty()) {
                std::fprintf(stderr, "idleward: screenshot: %s\n", clash.c_str());
                return 2;
            }
        }
    }
    if (!options.screenshot.empty() && !Writable(options.screenshot)) {
        std::fprintf(stderr, "idleward: --screenshot: cannot write %s\n",
                     options.screenshot.c_str());
        return 2;
    }
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (noDisplay && !std::getenv("SDL_VIDEODRIVER")) {
        std::fprintf(stderr,
                     "idleward: no display, so the window is drawn off screen (nothing is shown;"
                     " use --frames N --screenshot PATH or --script FILE to see it)\n");
    }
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
        eng::ExitSignals::Install();

        eng::WindowLoop loop(window, renderer, world);
        // Runs that only want pictures draw only the frames they keep.
        const bool pictureRun = !options.screenshot.empty() || window.offscreen();
        const bool batch = options.frames >= 0 || !options.script.empty();
        if (batch && pictureRun) renderer.drawing = false;

        int code = 0;
        if (!commands.empty()) {
            code = RunScript(commands, window, renderer, loop, world, options.script);
        }
        if (code == 0 && (options.frames >= 0 || options.script.empty())) {
            eng::WindowLoop::Options lo;
            lo.frames = options.frames;
            lo.maxFrameRate = options.maxFrameRate;
            lo.fixedStep = batch;
            lo.present = renderer.drawing && !window.offscreen();
            loop.Run(lo);
        }
        // A save that could not be written is reported with code 4, as idleward-sim does.
        if (!eng::FinalCommit(world, "idleward")) return 4;
        if (const int signal = eng::ExitSignals::Requested()) return 128 + signal;
        if (code == 0 && !options.screenshot.empty()) {
            renderer.Render(world);
            if (!renderer.Screenshot().WritePng(options.screenshot)) {
                std::fprintf(stderr, "idleward: cannot write %s\n", options.screenshot.c_str());
                return 1;
            }
            std::printf("idleward: wrote %s\n", options.screenshot.c_str());
        }
        if (code != 0) return code;
        return eng::Log::Errors().empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idleward: %s\n", e.what());
        return 1;
    }
}
