// The game on a web page: the canvas "#canvas" is its window, /save/save.db its save (a folder in
// memory that web/save-store.js reads from the page's IndexedDB before main runs and copies back
// after each commit).
// The page passes its query as arguments: --seed N, --msaa 1|2|4 (by default chosen by the pixels
// drawn), --scale 1-4 (drawing pixels per CSS pixel at most, 1.5 by default), --frames N (stop
// after N frames, for pictures of a given frame).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/BusyLevel.h"
#include "engine/audio/AudioOutput.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/log/Log.h"
#include "engine/render/GpuWait.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/web/WebLoop.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sound/Sound.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/LastingCopy.h"
#include "engine/store/SaveTransfer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"

namespace {

struct PageOptions {
    uint64_t seed = uint64_t(std::time(nullptr));
    int samples = 0;     // 0: chosen by the number of pixels drawn (DrawingSamples)
    double scale = 1.5;  // drawing pixels per CSS pixel at most
    int frames = -1;
};

// Multisampling the frame can afford: the page is fill-bound (under Chromium's software renderer
// 1080x2400 with 4x drew 85-94 ms a frame, 540x1200 with 4x 56 ms, with 2x 45 ms, with none
// 34 ms), so the samples go down as the pixels drawn go up; the interface smooths its own edges
// and text whatever the samples.
int DrawingSamples(double pixels) {
    if (pixels <= 0.4e6) return 4;
    if (pixels <= 0.6e6) return 2;
    return 1;
}

// The canvas's size in pixels once drawn at the device's ratio, at most `scale`.
double DrawnPixels(double scale) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), scale);
    return w * h * ratio * ratio;
}

PageOptions Parse(int argc, char** argv) {
    PageOptions o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const long long value = std::strtoll(argv[i + 1], nullptr, 10);
        if (name == "--seed" && value >= 0) o.seed = uint64_t(value);
        if (name == "--msaa" && (value == 1 || value == 2 || value == 4)) o.samples = int(value);
        const double real = std::strtod(argv[i + 1], nullptr);
        if (name == "--scale" && real >= 1.0 && real <= 4.0) o.scale = real;
        if (name == "--frames" && value > 0) o.frames = int(value);
    }
    return o;
}

// Everything the page keeps for as long as it is open (the loop outlives main).
struct Page {
    eng::Window window;
    eng::Renderer renderer;
    eng::World world;
    eng::WebLoop loop;
    std::unique_ptr<eng::AudioOutput> audio;
    int stopAfter = -1;

    Page(const eng::Window::Options& wo, const eng::Renderer::Options& ro)
        : window(wo), renderer(window, ro), loop(window, renderer, world) {}
};

// The page's journal of the save (web/save-store.js): every value of the save as the game held it
// when the page was last hidden or closed, kept in the page's local storage because the copy to
// the browser's database started at that moment may not have finished. Written over the save
// before the game reads it; where the copy did finish it holds the same values and changes
// nothing. The file holds {"key": "i:3", "other": "t:text"}, as idleward_save_dump writes it.
void ApplyJournal(const char* journal, const std::string& save) {
    std::ifstream in(journal, std::ios::binary);
    if (!in) return;
    const nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
    in.close();
    std::remove(journal);
    eng::KeyValueStore store;
    if (!values.is_object() || !store.Open(save).ok()) {
        eng::Log::Warning("the page's journal of the save was not applied");
        return;
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string value = it->is_string() ? it->get<std::string>() : "";
        if (value.rfind("t:", 0) == 0) {
            store.SetString(it.key(), value.substr(2));
        } else if (value.rfind("i:", 0) == 0) {
            char* end = nullptr;
            const long long n = std::strtoll(value.c_str() + 2, &end, 10);
            if (*end == '\0' && n >= INT32_MIN && n <= INT32_MAX)
                store.SetInt(it.key(), int32_t(n));
        }
    }
    if (!store.Commit()) eng::Log::Warning("the page's journal of the save could not be committed");
}

Page* page = nullptr;
int samples = 0;  // the multisampling chosen

const eng::Camera* MainCamera() {
    const eng::CameraSystem* cameras = page->world.Find<eng::CameraSystem>();
    return cameras ? cameras->mainCamera() : nullptr;
}

// Writes why to the console (for a developer) and shows the player one plain sentence with a
// button to try again.
void ShowProblem(const std::string& why) {
    std::fprintf(stderr, "idleward: %s\n", why.c_str());
    EM_ASM({
        if (Module.cannotStart) Module.cannotStart();
    });
}

}  // namespace

// Finishes level 0 as a player finishes it and plays it until it is at its customer cap, then
// `warmup` frames more (busy::Prepare), then times `frames` more, each stepped, drawn and waited
// for as the desktop probe does (busy::Json); "" when it could not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* idleward_measure_busy(int warmup, int frames) {
    static std::string text;
    text.clear();
    if (!page) return text.c_str();
    emscripten_pause_main_loop();
    page->renderer.drawing = false;
    eng::World& world = page->world;
    const busy::TimedFrameFn frame =
        busy::TimedFrame(world, page->window, page->renderer, [] { eng::WaitForGpu(); });
    const busy::FrameFn untimed = [&frame] { frame(); };
    if (busy::Prepare(world, 0, untimed, warmup))
        text = busy::Json(busy::Measure(frame, frames), world);
    page->renderer.drawing = true;
    emscripten_resume_main_loop();
    return text.c_str();
}

// What the page's save holds under `key` (for the browser test and for anyone looking).
extern "C" EMSCRIPTEN_KEEPALIVE const char* idleward_save_text(const char* key) {
    static std::string text;
    const eng::KeyValueStore* save = page ? page->world.Find<eng::KeyValueStore>() : nullptr;
    text = save ? save->GetString(key) : "";
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int idleward_save_int(const char* key) {
    const eng::KeyValueStore* save = page ? page->world.Find<eng::KeyValueStore>() : nullptr;
    return save ? save->GetInt(key) : 0;
}

// Every key of the page's save with its value, as JSON: {"key": "i:3", "other": "t:text"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* idleward_save_dump() {
    static std::string text;
    const eng::KeyValueStore* save = page ? page->world.Find<eng::KeyValueStore>() : nullptr;
    auto quoted = [](const std::string& raw) {
        std::string out = "\"";
        for (const char c : raw) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
                out += escape;
            } else {
                out += c;
            }
        }
        return out + "\"";
    };
    text = "{";
    if (save) {
        for (const std::string& key : save->Keys()) {
            if (text.size() > 1) text += ",";
            text += quoted(key) + ":" +
                    quoted(save->IsText(key) ? "t:" + save->GetString(key)
                                             : "i:" + std::to_string(save->GetInt(key)));
        }
    }
    text += "}";
    return text.c_str();
}

// Where a point of the world is on the page, in CSS pixels from the canvas's top-left
// (out[0], out[1]); false without a main camera.
extern "C" EMSCRIPTEN_KEEPALIVE int idleward_world_to_page(float x, float y, float z, double* out) {
    const eng::Camera* camera = page ? MainCamera() : nullptr;
    if (!camera) return 0;
    const glm::vec3 p = camera->WorldToScreenPoint({x, y, z});
    const float ratio = page->window.pixelRatio();
    const float height = float(page->window.drawableSize().y);
    out[0] = p.x / ratio;
    out[1] = (height - p.y) / ratio;
    return 1;
}

// Where the shown object of that name is on the page, in CSS pixels from the canvas's top-left
// (out[0], out[1]): the centre of a control's rectangle, or the position of anything else
// through the main camera. False when no such object is shown.
extern "C" EMSCRIPTEN_KEEPALIVE int idleward_object_to_page(const char* name, double* out) {
    const eng::GameObject* object = page ? page->world.Find(name) : nullptr;
    if (!object) return 0;
    glm::vec3 p = object->transform.position();
    bool onScreen = false;
    if (const auto* rect = object->GetComponent<eng::RectTransform>()) {
        const auto corners = rect->GetWorldCorners();
        p = (corners[0] + corners[2]) * 0.5f;
        const eng::Canvas* canvas = nullptr;
        for (const eng::Transform* t = &object->transform; t; t = t->parent()) {
            if (const auto* c = t->gameObject().GetComponent<eng::Canvas>()) canvas = c;
        }
        onScreen = canvas && canvas->renderMode == eng::Canvas::RenderMode::ScreenSpace;
    }
    if (!onScreen) {
        const eng::Camera* camera = MainCamera();
        if (!camera) return 0;
        p = camera->WorldToScreenPoint(p);
    }
    const float ratio = page->window.pixelRatio();
    out[0] = p.x / ratio;
    out[1] = (float(page->window.drawableSize().y) - p.y) / ratio;
    return 1;
}

// The text shown by the object of that name ("" when there is no such object or it shows none).
extern "C" EMSCRIPTEN_KEEPALIVE const char* idleward_object_text(const char* name) {
    static std::string text;
    const eng::GameObject* object = page ? page->world.Find(name) : nullptr;
    const eng::Text* shown = object ? object->GetComponent<eng::Text>() : nullptr;
    text = shown ? shown->text : "";
    return text.c_str();
}

// The main camera's position, one axis (0, 1, 2) at a time.
extern "C" EMSCRIPTEN_KEEPALIVE double idleward_camera(int axis) {
    const eng::Camera* camera = page ? MainCamera() : nullptr;
    if (!camera || axis < 0 || axis > 2) return 0.0;
    return camera->transform().position()[axis];
}

// What keeps the page's copy of the save in the browser's database from going through ("" once
// it does), and whether the page keeps trying: the save banner shows it.
extern "C" EMSCRIPTEN_KEEPALIVE void idleward_copy_trouble(const char* trouble, int retrying) {
    if (!page) return;
    eng::LastingCopy& copy = page->world.Install<eng::LastingCopy>();
    copy.trouble = trouble ? trouble : "";
    copy.retrying = retrying != 0;
}

// Writes the whole save to path (a file of the page's memory, for the page to hand to the player
// as a download): "" when written, else why.
extern "C" EMSCRIPTEN_KEEPALIVE const char* idleward_export_save(const char* path) {
    static std::string text;
    eng::KeyValueStore* save = page ? page->world.Find<eng::KeyValueStore>() : nullptr;
    text = save ? save->ExportTo(path) : "the game is not running";
    return text.c_str();
}

// Replaces the save with the save in the file at path (the player's chosen file, checked as
// hostile input first), keeping the save it replaces at backup: "ok", or "KIND|why" with KIND
// the store's name for the refusal (NotASave, Newer, ...) and nothing changed. After "ok" the
// frames stop for good: the game's objects hold the old save, so the page starts again from
// the new one once it is copied.
extern "C" EMSCRIPTEN_KEEPALIVE const char* idleward_import_save(const char* path,
                                                                 const char* backup) {
    using Problem = eng::KeyValueStore::ImportProblem;
    static std::string text;
    eng::KeyValueStore* save = page ? page->world.Find<eng::KeyValueStore>() : nullptr;
    if (!save) return "NotWritable|the game is not running";
    const eng::KeyValueStore::ImportResult r = save->Import(path, backup);
    if (r.ok()) {
        emscripten_pause_main_loop();
        return "ok";
    }
    const char* kind = r.problem == Problem::Unreadable   ? "Unreadable"
                       : r.problem == Problem::Empty      ? "Empty"
                       : r.problem == Problem::TooLarge   ? "TooLarge"
                       : r.problem == Problem::NotASave   ? "NotASave"
                       : r.problem == Problem::Newer      ? "Newer"
                       : r.problem == Problem::Malformed  ? "Malformed"
                       : r.problem == Problem::SaveItself ? "SaveItself"
                                                          : "NotWritable";
    text = std::string(kind) + "|" + r.message;
    return text.c_str();
}

// The picture was lost (the browser took the WebGL context away): the save is committed and
// copied at once and the frames stop; the page starts again once the browser gives it back.
extern "C" EMSCRIPTEN_KEEPALIVE void idleward_context_lost() {
    if (!page) return;
    page->loop.Hidden();
    emscripten_pause_main_loop();
}

// How the page draws: "WIDTHxHEIGHT SAMPLES" (the drawing buffer and its multisampling).
extern "C" EMSCRIPTEN_KEEPALIVE const char* idleward_drawing() {
    static std::string text;
    if (!page) return "";
    const glm::ivec2 size = page->window.drawableSize();
    text = std::to_string(size.x) + "x" + std::to_string(size.y) + " " + std::to_string(samples);
    return text.c_str();
}

// The frames run so far.
extern "C" EMSCRIPTEN_KEEPALIVE int idleward_frames() {
    return page ? page->loop.frames() : 0;
}

int main(int argc, char** argv) {
    const PageOptions options = Parse(argc, argv);
    try {
        eng::Window::Options wo;
        eng::Renderer::Options ro;
        ro.samples =
            options.samples > 0 ? options.samples : DrawingSamples(DrawnPixels(options.scale));
        ro.resolveIntoWindow = true;
        page = new Page(wo, ro);
        page->loop.maxPixelRatio = options.scale;
        samples = ro.samples;
        eng::InstallServices(page->world);
        page->renderer.Attach(page->world);
        // The settings panel's "Your save" row: the page's download, file choice and backup.
        eng::SaveTransfer& transfer = page->world.Install<eng::SaveTransfer>();
        transfer.exportSave = [] {
            EM_ASM({
                if (Module.exportSave) Module.exportSave();
            });
        };
        transfer.importSave = [] {
            EM_ASM({
                if (Module.chooseImport) Module.chooseImport();
            });
        };
        transfer.restoreBackup = [] {
            EM_ASM({
                if (Module.restoreBackup) Module.restoreBackup();
            });
        };
        // The sound effects, heard once the player first touches the page.
        page->audio = std::make_unique<eng::AudioOutput>(page->world.Get<eng::Sound>());
        GameOptions game;
        game.savePath = "/save/save.db";
        ApplyJournal("/tmp/save-journal.json", game.savePath);
        game.seed = options.seed;
        game.headless = false;
        if (!BootGame(page->world, game)) {
            const std::vector<std::string> errors = eng::Log::Errors();
            ShowProblem(errors.empty() ? "the game could not start" : errors.back());
            return 1;
        }
        EM_ASM({
            if (Module.onGameStarted) Module.onGameStarted();
        });
        if (options.frames > 0) {
            page->stopAfter = options.frames;
            page->loop.onFrameDone = [](int n) {
                if (n >= page->stopAfter) emscripten_pause_main_loop();
            };
        }
        page->loop.Start();
    } catch (const std::exception& e) {
        ShowProblem(e.what());
        return 1;
    }
    return 0;
}
