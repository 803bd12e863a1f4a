// idleward-showcase: the frame benchmark's showcase clinic in a window, to look at what the
// benchmark draws (a developer's program; the game does not ship it).
//   idleward-showcase [--size WxH] [--msaa 1|2|4] [--stats] [--frames N] [--screenshot PATH]

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/showcase/ShowcaseScene.h"
#include "engine/camera/Screen.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/art/GameIcons.h"

namespace {

// The ranges and defaults in this text are typed by hand; Parse and Options hold the working
// values, so a change there has to be repeated here.
const char* kUsage =
    "usage: idleward-showcase [--size WxH] [--msaa 1|2|4] [--stats] [--frames N]\n"
    "                         [--screenshot PATH] [--help]\n"
    "  --size WxH         window size, 64 to 8192 each way (default 540x960)\n"
    "  --msaa 1|2|4       multisampling (default 4)\n"
    "  --stats            start with the frame statistics shown\n"
    "  --frames N         run N frames (1 to 100000000) with a fixed step, then exit\n"
    "  --screenshot PATH  write the last frame as PNG (after --frames N, default 60)\n";

// A negative frames means that no count was given: the loop then has no frame limit and no fixed
// step.
struct Options {
    int width = 540, height = 960, samples = 4, frames = -1;
    bool stats = false, help = false;
    std::string screenshot;
};

// Reads the arguments; returns what is wrong, or "".
std::string Parse(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line is still reported in
            // place of the help.
            o.help = true;
            continue;
        }
        if (a == "--stats") {
            o.stats = true;
            continue;
        }
        if (a != "--size" && a != "--msaa" && a != "--frames" && a != "--screenshot")
            return "unknown argument \"" + a + "\"";
        // Known names are checked first, so a mistyped last argument is called unknown, not short
        // of a value. The next word is taken as the value whatever it is: in "--size --stats",
        // "--stats" is read as a size and refused.
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        // Catches anything after the number: "540x960a" makes sscanf fill three fields and not
        // two, so it is refused.
        char tail = 0;
        if (a == "--screenshot") {
            o.screenshot = v;
        } else if (a == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d%c", &o.width, &o.height, &tail) != 2 ||
                o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
                return "--size must be WIDTHxHEIGHT, each 64 to 8192, not \"" + v + "\"";
        } else if (a == "--msaa") {
            if (v != "1" && v != "2" && v != "4")
                return "--msaa must be 1, 2 or 4, not \"" + v + "\"";
            // One digit is certain after the comparison above, so subtracting '0' gives the
            // number.
            o.samples = v[0] - '0';
        } else if (std::sscanf(v.c_str(), "%d%c", &o.frames, &tail) != 1 || o.frames < 1 ||
                   o.frames > 100000000) {
            return "--frames must be a whole number from 1 to 100000000, not \"" + v + "\"";
        }
    }
    // Done after the loop so that the order of the arguments doesn't matter; a --frames value that
    // was given is kept.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 60;
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const std::string e = Parse(std::vector<std::string>(argv + 1, argv + argc), options);
        !e.empty()) {
        std::fprintf(stderr, "idleward-showcase: %s (--help lists the arguments)\n", e.c_str());
        // Exit code 2 means bad arguments; 1 means that the run or writing the picture failed.
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        eng::Window::Options wo;
        wo.width = options.width;
        wo.height = options.height;
        // Declaration order matters: the renderer is built on the window, and the world is
        // attached to the renderer. Destruction runs the other way, so the world goes first and
        // the window last.
        eng::Window window(wo);
        eng::Renderer::Options ro;
        ro.samples = options.samples;
        ro.cacheDir = eng::Renderer::DefaultCacheDir();
        eng::Renderer renderer(window, ro);
        renderer.overlay().visible = options.stats;
        eng::World world;
        eng::InstallServices(world);
        renderer.Attach(world);
        // A constant seed, so runs with a fixed step draw the same random numbers.
        world.Install<eng::Random>(uint64_t(0));
        // The clinic keeps nothing: an in-memory save stands in for a player's.
        world.Install<eng::KeyValueStore>().Open(eng::KeyValueStore::kInMemory);
        // Comes before Build, whose signs and panels ask for icons by name.
        GameIcons::Register(world);
        ShowcaseScene::Build(world);

        eng::WindowLoop loop(window, renderer, world);
        const bool pictureRun = !options.screenshot.empty() || window.offscreen();
        // With a frame count and no one watching, the loop just advances the scene; for a
        // screenshot, one picture is drawn afterwards. A count in a visible window without a
        // screenshot still draws its frames.
        if (options.frames >= 0 && pictureRun) renderer.drawing = false;
        eng::WindowLoop::Options lo;
        lo.frames = options.frames;
        lo.fixedStep = options.frames >= 0;
        // Reads the drawing flag, so it has to follow the line that may clear it.
        lo.present = renderer.drawing && !window.offscreen();
        loop.Run(lo);
        if (!options.screenshot.empty()) {
            // Draws the scene as the loop left it, since the frames before may not have been
            // drawn.
            renderer.Render(world);
            if (!renderer.Screenshot().WritePng(options.screenshot)) {
                std::fprintf(stderr, "idleward-showcase: cannot write %s\n",
                             options.screenshot.c_str());
                return 1;
            }
            std::printf("idleward-showcase: wrote %s\n", options.screenshot.c_str());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idleward-showcase: %s\n", e.what());
        return 1;
    }
}
