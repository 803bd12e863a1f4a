#include "game/Game.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/camera/Camera.h"
#include "engine/camera/FollowRig.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "game/art/GameIcons.h"
#include "game/camera/CameraMove.h"
#include "game/camera/ViewFit.h"
#include "game/flow/AwayCredit.h"
#include "game/flow/CustomerFac.h"
#include "game/flow/GameConfig.h"
#include "game/flow/GameContent.h"
#include "game/flow/Gamemanager.h"
#include "game/level/DesignerView.h"
#include "game/level/LevelScene.h"
#include "game/level/LevelTasks.h"
#include "game/platform/GameSounds.h"
#include "game/platform/MultiHaptic.h"
#include "game/platform/Sdkinit.h"
#include "game/templates/GameTemplates.h"
#include "game/ui/CanvasFit.h"
#include "game/ui/EndCard.h"
#include "game/ui/FirstGuide.h"
#include "game/ui/SaveNotice.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPanels.h"
#include "game/ui/WelcomeBack.h"
#include "game/wallet/PlayStats.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"
#include "game/wallet/SavedRanges.h"

namespace {

using eng::widgets::AddImage;
using eng::widgets::AddText;
using eng::widgets::Rect;

// A balance at the top of the screen: a white pill with the currency's icon and the amount.
eng::Text* MakeBalance(eng::World& world, const std::string& name, eng::Transform* parent,
                       const std::string& icon, const eng::Color& iconColor, float anchorX) {
    eng::Image* pill = AddImage(Rect(world, name + "Pill", parent,
                                     {.size = {290.0f, 104.0f},
                                      .at = {0.0f, -110.0f},
                                      .anchor = {anchorX, 1.0f},
                                      .fromAnchor = true}),
                                "rounded", eng::Color::White(), false);
    eng::Transform* p = &pill->transform();
    AddImage(Rect(world, name + "Icon", p,
                  {.size = {84.0f, 84.0f},
                   .at = {56.0f, 0.0f},
                   .anchor = {0.0f, 0.5f},
                   .fromAnchor = true}),
             icon, iconColor, false);
    return AddText(
        Rect(world, name, p, {.size = {190.0f, 90.0f}, .at = {40.0f, 0.0f}, .fromAnchor = true}),
        "", 60.0f, {0.22f, 0.25f, 0.32f, 1.0f});
}

// The objects that live for the whole run, made by the first scene: the game manager with the
// customer factory, the game's camera rig, the user interface manager with the world layer and
// the screen layer, and the wallet with its two texts.
void BuildPersistentPart(eng::World& world, const GameContent& content) {
    eng::World::BuildScope scope(world);

    eng::GameObject* gmObject = world.CreateObject("Gamemanager");
    Gamemanager* gm = gmObject->AddComponent<Gamemanager>();
    CustomerFac* fac =
        world.CreateObject("CustomerFac", &gmObject->transform)->AddComponent<CustomerFac>();
    GameConfig::Apply(content.game, gm, fac);
    gmObject->AddComponent<DesignerView>()->Show(content.designerView);
    gmObject->AddComponent<AwayCredit>();

    // The game's camera rig and the point it follows and looks at; each level's rig takes over.
    // It looks down on the shop from the entrance side, as on a phone held upright.
    eng::GameObject* target = world.CreateObject("CameraTarget", &gmObject->transform);
    target->transform.SetPosition(CameraMove::kFollowedStart);
    eng::GameObject* rigObject = world.CreateObject("CineCamera", &gmObject->transform);
    eng::FollowRig* rig = rigObject->AddComponent<eng::FollowRig>();
    rig->follow = target;
    rig->lookAt = target;
    rig->followOffset = {0.0f, 16.0f, -13.0f};
    gm->m_cinecamera = rigObject;
    eng::GameObject* cameraObject = world.CreateObject("Main Camera", &gmObject->transform);
    cameraObject->AddComponent<eng::Camera>()->fieldOfView = 45.0f;
    cameraObject->AddComponent<ViewFit>();
    gm->m_camera = cameraObject->AddComponent<CameraMove>();  // dragging slides the view along z
    world.CreateObject("Sdkinit", &gmObject->transform)->AddComponent<Sdkinit>();
    world.CreateObject("PlayStats", &gmObject->transform)->AddComponent<PlayStats>();

    eng::GameObject* uiObject = world.CreateObject("UIManager");
    UIManager* ui = uiObject->AddComponent<UIManager>();

    eng::GameObject* worldCanvas = world.CreateObject("WorldCanvas");
    eng::Canvas* worldLayer = worldCanvas->AddComponent<eng::Canvas>();
    worldLayer->renderMode = eng::Canvas::RenderMode::WorldSpace;
    // Signs are sized in world units and tilt themselves toward the camera, so the layer stays
    // at the origin with scale 1.
    worldLayer->faceCamera = false;
    ui->m_worldCanvas = worldCanvas;
    gm->m_worldCanvas = worldCanvas;

    eng::GameObject* screen = world.CreateObject("ScreenCanvas", &uiObject->transform);
    const eng::Canvas* screenLayer = screen->AddComponent<eng::Canvas>();
    screen->AddComponent<CanvasFit>();
    // On a phone 360 dp across the screen layer is 1080 units wide: 144 units are 48 dp, the
    // platforms' size for a touch target. A sign, crate or price tile that looks smaller takes a
    // finger anywhere in a square that big around it (the nearest one where squares overlap).
    if (auto* touches = world.Find<eng::UISystem>())
        touches->SetSmallestTouchTarget(kTouchTargetUnits, screenLayer);
    // The heads-up bar: a solid strip across the top of the screen under the balances and the
    // round controls, so the shop never shows through them. Only its controls take touches: a
    // touch beside them reaches the shop, as it did before the strip was drawn.
    eng::Image* bar = AddImage(Rect(world, "hud-bar", &screen->transform,
                                    {.size = {0.0f, 236.0f},
                                     .at = {0.0f, -118.0f},
                                     .anchor = {0.5f, 1.0f},
                                     .fromAnchor = true}),
                               "", {0.16f, 0.32f, 0.42f, 1.0f}, false);
    eng::RectTransform& barRect = *bar->gameObject().GetComponent<eng::RectTransform>();
    barRect.anchorMin = {0.0f, 1.0f};
    barRect.anchorMax = {1.0f, 1.0f};
    gm->m_coinroot = world.CreateObject("CoinRoot", &screen->transform);
    gm->m_coinroot->AddComponent<eng::RectTransform>();

    // The wallet lives with the user interface, so every level has exactly one.
    SaveManager* wallet =
        world.CreateObject("SaveManager", &uiObject->transform)->AddComponent<SaveManager>();
    wallet->moneyText = MakeBalance(world, "MoneyText", &screen->transform, "coin",
                                    {1.0f, 0.76f, 0.2f, 1.0f}, 0.27f);
    wallet->diamondText = MakeBalance(world, "DiamondText", &screen->transform, "gem",
                                      {0.45f, 0.62f, 1.0f, 1.0f}, 0.73f);
    UIPanels::BuildHud(world, *ui, screen->transform);
    SaveNotice::Install(world, screen->transform);
    SettingsPanel::Build(world, &screen->transform);
    UIPanels::BuildPanels(world, *ui, screen->transform);
    EndCard::Build(world, screen->transform);
    // Over the panels: the hand points at the upgrade panel's button too.
    FirstGuide::Build(world, screen->transform);
    WelcomeBack::Build(world, screen->transform);
}

// A save that could not be read was kept aside and a new game began: say so on the screen for
// a while, naming the files that were kept (only those there are: a log left without its save
// was moved alone).
void TellAboutMovedSave(eng::World& world, const std::string& movedTo) {
    std::string kept;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const std::string file = movedTo + suffix;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) kept += "\n" + file;
    }
    SaveNotice::Show(world, "SaveNotice",
                     "Your save could not be read, so a new game has started.\nKept as:" + kept,
                     12.0f);
}

// What the player is told about rows of the save that were mended on their own.
std::string RepairText(const std::vector<eng::KeyValueStore::Repair>& repaired,
                       const std::string& copy) {
    std::string kept, dropped;
    size_t named = 0;
    for (const eng::KeyValueStore::Repair& r : repaired) {
        if (++named > 4) break;
        std::string& list = r.kept ? kept : dropped;
        list += (list.empty() ? "" : ", ") + ("\"" + r.key + "\"");
    }
    std::string text = "Some values in your save were not as the game writes them:\n";
    if (!kept.empty()) text += kept + " brought back into range\n";
    if (!dropped.empty()) text += dropped + " dropped\n";
    if (repaired.size() > 4) text += "and " + std::to_string(repaired.size() - 4) + " more\n";
    text += "The rest of your progress is as it was.";
    if (!copy.empty()) text += "\nThe save as it was is kept in\n" + copy;
    return text;
}

// Every level's files, read and checked as the level will read them when it opens: its scene,
// its square variant where there is one and its tasks. Throws eng::AssetError naming the first
// file with a problem. A task left out alone is named when its level opens.
void ReadEveryLevel(const eng::Assets& assets, int maxLevelId) {
    for (int id = 0; id <= maxLevelId; ++id) {
        const std::string name = "level" + std::to_string(id);
        LevelScene::Load(assets, name, maxLevelId);
        if (assets.Exists("scenes/" + name + "_.json"))
            LevelScene::Load(assets, name + "_", maxLevelId);
        std::vector<std::string> leftOut;
        LevelTasks::Load(assets, id, leftOut);
    }
}

// The day a headless run on a save never played starts on (2027-01-01, UTC).
constexpr int64_t kHeadlessEpoch = 1798761600;

// Reports a boot problem.
bool Refuse(const std::string& message) {
    eng::Log::Error(message);
    return false;
}

}  // namespace

void BuildLevelScene(eng::World& world, const std::string& sceneName) {
    const GameContent* content = world.Find<GameContent>();
    const int maxLevelId = content ? content->maxLevelId : 6;
    // Read and check everything before anything is made.
    const LevelScene scene = LevelScene::Load(world.Get<eng::Assets>(), sceneName, maxLevelId);
    if (!Gamemanager::instance && content) BuildPersistentPart(world, *content);
    scene.Build(world);
}

bool BootGame(eng::World& world, const GameOptions& options) {
    const eng::Assets& assets = world.Install<eng::Assets>(options.contentRoot);
    world.Install<eng::Random>(options.seed);

    GameContent content;
    const GamemanagerTunables& tunables = content.game.gamemanager;
    try {
        content.game = GameConfig::Load(assets, "game");
        content.maxLevelId = tunables.最大关id;
        content.designerView = options.designerView;
        // Every level is checked now, before the save is touched, not when play first opens it.
        ReadEveryLevel(assets, content.maxLevelId);
        GameTemplates::Register(world);
    } catch (const eng::AssetError& e) {
        return Refuse(std::string("the game cannot start: ") + e.what());
    }

    // The wall clock comes before the save, so that it is still there for the save's last
    // commit when the world is taken down (the newest service goes first).
    eng::WallClock& wall = world.Install<eng::WallClock>();
    eng::KeyValueStore& store = world.Install<eng::KeyValueStore>();
    const std::string path =
        options.savePath.empty() ? eng::KeyValueStore::DefaultPath() : options.savePath;
    const eng::KeyValueStore::OpenResult opened = store.Open(path);
    if (!opened.ok()) return Refuse("the game cannot start: " + opened.message);
    // The balances change with every payment: they are committed at most a second late. So is
    // the time of the last play when it is put right (a clock that went backwards); otherwise
    // every commit writes it along with its changes (AwayCredit::Prepare).
    store.SetFrequentKeys({std::string(SaveKeys::kMoney), std::string(SaveKeys::kDiamond),
                           AwayCredit::kLastPlayedKey});
    // The wall clock: the system's in the window and the page; in a headless run the game's own
    // clock counted from the last play (or a fixed day), so that a run does not depend on when
    // it runs. Either way moved on by the time away the run starts with.
    if (options.headless) {
        const double base = double(AwayCredit::LastPlayed(store).value_or(kHeadlessEpoch));
        eng::World* w = &world;
        wall.SetSource([w, base] { return base + w->clock().time(); });
    }
    wall.Shift(options.awaySeconds);
    AwayCredit::Prepare(world);
    WelcomeBack::Prepare(world);
    // A level stored as a text is read, or said to be lost, never taken silently as level 0.
    const std::string levelNote = SavedRanges::CheckSavedLevel(store);
    // A balance that cannot be read is kept in a copy of the save and starts again.
    const SavedRanges::BalanceRepair repair = SavedRanges::CheckBalances(store);

    // Input, widgets, camera, tweens, navigation and the commit of the save after every frame.
    eng::InstallServices(world);
    GameSounds::Register(world);
    GameIcons::Register(world);
    world.Install<MultiHaptic::Objects>();
    world.Install<GameContent>(std::move(content));
    world.SetSceneLoader([](eng::World& w, const std::string& name) { BuildLevelScene(w, name); });
    world.LoadScene("level0");
    if (opened.status == eng::KeyValueStore::OpenStatus::Recovered)
        TellAboutMovedSave(world, opened.movedTo);
    if (!opened.repaired.empty() || !levelNote.empty()) {
        // One panel for every kind of mending, so that none hides another.
        std::string text = opened.repaired.empty()
                               ? levelNote
                               : RepairText(opened.repaired, opened.repairCopy) +
                                     (levelNote.empty() ? "" : "\n" + levelNote);
        if (repair.repaired) text += "\n" + repair.message;
        SaveNotice::Show(world, "RepairNotice", text, 12.0f);
    } else if (repair.repaired) {
        SaveNotice::Show(world, "BalanceNotice", repair.message, 12.0f);
    }
    return Gamemanager::instance.get() != nullptr;
}
