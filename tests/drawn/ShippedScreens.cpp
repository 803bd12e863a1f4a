/*
 * Boots the game on a throwaway save and answers what a phone's screen then shows: which texts and
 * buttons belong to a view and how large they lie in pixels. The save is written first, BootGame
 * reads it, and only then are the screen size and the wallet set. An entry of Views() opens one
 * screen and counts on CloseAll() having run before it. Its root string is turned into a widget by
 * RootOf, and Texts and Buttons keep what lies under that widget. The UIManager and SaveManager
 * singletons are used unchecked, so a caller has to test `booted` first.
 */
#include "tests/drawn/ShippedScreens.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/BigInt.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "game/Game.h"
#include "game/level/LevelData.h"
#include "game/stations/ItemID.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/WelcomeBack.h"
#include "game/wallet/SaveManager.h"

namespace {

SettingsPanel* Settings(eng::World& w) {
    eng::GameObject* o = w.Find("SettingsPanel");
    return o ? o->GetComponent<SettingsPanel>() : nullptr;
}

// The first machine the shop has built, as the camera sees it.
ItemID* FirstMachine(eng::World& w) {
    LevelData* level = LevelData::Find(w);
    if (!level) return nullptr;
    for (const auto& kind : level->m_machineObjs)
        for (const auto& m : kind)
            if (m && m->gameObject().activeInHierarchy()) return m.get();
    return nullptr;
}

}  // namespace

ShippedScreens::ShippedScreens(int w, int h) : width(w), height(h) {
    eng::Log::Clear();
    eng::Log::SetEcho(false);
    const std::string save = dir.File("save.db");
    {
        // Level 0 with its first two floor areas bought and their crates opened.
        eng::KeyValueStore store;
        // Leaves `booted` false when the save can't be opened. The block around the store ends its
        // life before BootGame is given the same path.
        if (!store.Open(save).ok()) return;
        store.SetInt("level", 0);
        // The keys end in the level digit and then the area index, so the second pass sets
        // firstlock_show01, firstlock01, boxlock_show01 and boxlock01.
        for (int i = 0; i < 2; ++i) {
            store.SetInt("firstlock_show0" + std::to_string(i), 1);
            store.SetInt("firstlock0" + std::to_string(i), 1);
            store.SetInt("boxlock_show0" + std::to_string(i), 1);
            store.SetInt("boxlock0" + std::to_string(i), 1);
        }
    }
    GameOptions options;
    options.savePath = save;
    options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
    booted = BootGame(world, options);
    if (!booted) return;
    world.Install<eng::Screen>().SetSize(width, height);
    SetWallet(true);
    world.RunSeconds(2.0);
}

void ShippedScreens::SetWallet(bool rich) {
    SaveManager& wallet = *SaveManager::instance;
    // Taking away the whole balance first makes the result independent of what was there: 250 goes
    // to 0, then to 1000000000 if rich.
    wallet.UpdateMoney(-wallet.MyMoney());
    if (rich) wallet.UpdateMoney(eng::BigInt(1000000000));
    world.RunFrames(2);
}

// The echo switch is shared by the whole process, so left off it would silence the tests that run
// afterwards. This body runs before the members are destroyed, so the world is torn down with the
// echo on.
ShippedScreens::~ShippedScreens() {
    eng::Log::SetEcho(true);
}

// Built once and shared by every fixture, which is why the openers capture nothing and get the
// fixture as an argument.
const std::vector<ShippedScreens::View>& ShippedScreens::Views() {
    static const std::vector<View> views = {
        {"bar and signs", "", [](ShippedScreens&) { return true; }},
        {"tasks", "tasks",
         [](ShippedScreens& s) {
             return s.finger.Press("hud-tasks") && UIManager::instance->m_taskPanel->activeSelf();
         }},
        {"next level", "next level",
         [](ShippedScreens& s) {
             return s.finger.Press("hud-levels") &&
                    UIManager::instance->m_nextlevelPanel->activeSelf();
         }},
        {"upgrade", "upgrade",
         [](ShippedScreens& s) {
             ItemID* machine = FirstMachine(s.world);
             if (!machine) return false;
             // The tap's own result is not used; whether the upgrade panel came up decides.
             s.finger.Tap(machine->gameObject());
             return UIManager::instance->m_upgradePanel->activeSelf();
         }},
        {"settings", "settings",
         [](ShippedScreens& s) {
             SettingsPanel* panel = Settings(s.world);
             return s.finger.Press("hud-settings") && panel && panel->IsOpen();
         }},
        {"welcome back", "welcome back",
         [](ShippedScreens& s) {
             // 3 * 3600 + 125 = 10925 seconds away, that is 3 h 2 min 5 s.
             WelcomeBack::Show(s.world, 3.0 * 3600.0 + 125.0, eng::BigInt(48250));
             s.world.RunFrames(2);
             return WelcomeBack::Shown(s.world);
         }},
    };
    return views;
}

// The settings panel and the welcome-back screen are closed separately from UIManager's panels.
// The frames at the end let the world take in the change before anything is measured.
void ShippedScreens::CloseAll() {
    UIManager::instance->CloseUI();
    if (SettingsPanel* panel = Settings(world); panel && panel->IsOpen()) panel->Close();
    WelcomeBack::Hide(world);
    world.RunFrames(2);
}

// The nearest canvas going up from the widget itself decides, even if another one encloses it.
// Without any canvas the widget counts as screen layer.
bool ShippedScreens::OnWorldCanvas(const eng::GameObject& widget) {
    for (const eng::Transform* t = &widget.transform; t; t = t->parent()) {
        const eng::Canvas* canvas = t->gameObject().GetComponent<eng::Canvas>();
        if (canvas) return canvas->renderMode == eng::Canvas::RenderMode::WorldSpace;
    }
    return false;
}

bool ShippedScreens::ScreenBox(const eng::GameObject& widget, Box& box) const {
    const auto* rect = widget.GetComponent<eng::RectTransform>();
    if (!rect) return false;
    const auto corners = rect->GetWorldCorners();
    const bool world3d = OnWorldCanvas(widget);
    const eng::Camera* cam = world.Get<eng::CameraSystem>().mainCamera();
    // Inverted limits, so that the first corner replaces all four.
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const glm::vec3& c : corners) {
        glm::vec3 p = c;
        if (world3d) {
            if (!cam) return false;
            p = cam->WorldToScreenPoint(c);
        }
        // Flips y to count down from the top: at height 1280 a corner at 1200 becomes 80. The flip
        // swaps top and bottom, hence min and max for each corner.
        const float y = float(height) - p.y;
        box.x0 = std::min(box.x0, p.x);
        box.x1 = std::max(box.x1, p.x);
        box.y0 = std::min(box.y0, y);
        box.y1 = std::max(box.y1, y);
    }
    return true;
}

float ShippedScreens::FontPixels(const eng::Text& text) const {
    const auto* rect = text.gameObject().GetComponent<eng::RectTransform>();
    Box b;
    if (!rect || rect->rect().height <= 0.0f || !ScreenBox(text.gameObject(), b)) return 0.0f;
    // Scales the font size by screen pixels per layout unit: size 20 in a rect 50 units high that
    // covers 100 pixels gives 40. The check above keeps the divisor positive.
    return text.fontSize * (b.y1 - b.y0) / rect->rect().height;
}

namespace {

// The names must match the root strings in Views(). A null result makes Texts and Buttons search
// without narrowing, just as "" does, so a new view with a root needs a line here.
const eng::GameObject* RootOf(eng::World& w, const std::string& root) {
    UIManager& ui = *UIManager::instance;
    if (root == "tasks") return ui.m_taskPanel.get();
    if (root == "next level") return ui.m_nextlevelPanel.get();
    if (root == "upgrade") return ui.m_upgradePanel.get();
    if (root == "settings") return w.Find("SettingsPanel");
    if (root == "welcome back") return w.Find("welcome-back");
    return nullptr;
}

// The root counts as lying under itself.
bool Under(const eng::GameObject& o, const eng::GameObject* root) {
    for (const eng::Transform* t = &o.transform; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

}  // namespace

std::vector<eng::Text*> ShippedScreens::Texts(const View& view) const {
    eng::World& w = const_cast<eng::World&>(world);
    const eng::GameObject* root = view.root.empty() ? nullptr : RootOf(w, view.root);
    std::vector<eng::Text*> out;
    for (eng::Text* text : w.FindObjectsOfType<eng::Text>()) {
        const eng::GameObject& o = text->gameObject();
        if (!o.activeInHierarchy() || !text->enabled || text->color.a <= 0.0f) continue;
        if (text->text.find_first_not_of(" \n") == std::string::npos) continue;
        if (root && !Under(o, root)) continue;
        Box b;
        if (!ScreenBox(o, b)) continue;
        // Drops a text only when it is wholly off the screen: on a width of 720 a box starting at
        // 720 goes, one starting at 719 stays.
        if (b.x1 <= 0.0f || b.y1 <= 0.0f || b.x0 >= float(width) || b.y0 >= float(height)) continue;
        out.push_back(text);
    }
    return out;
}

std::vector<eng::Button*> ShippedScreens::Buttons(const View& view) const {
    eng::World& w = const_cast<eng::World&>(world);
    const eng::GameObject* root = view.root.empty() ? nullptr : RootOf(w, view.root);
    std::vector<eng::Button*> out;
    for (eng::Button* button : w.FindObjectsOfType<eng::Button>()) {
        const eng::GameObject& o = button->gameObject();
        // Unlike Texts, this has no check against the screen's edges, so a button laid out beyond
        // them is still returned.
        if (!o.activeInHierarchy() || !button->enabled || OnWorldCanvas(o)) continue;
        if (root && !Under(o, root)) continue;
        out.push_back(button);
    }
    return out;
}
