#include "game/ui/SettingsPanel.h"

#include <functional>

#include "engine/scene/World.h"
#include "engine/store/SaveTransfer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/GameSettings.h"
#include "game/ui/ScreenWidgets.h"

namespace {

const eng::Color kInk{0.22f, 0.25f, 0.32f, 1.0f};
const eng::Color kOn{0.36f, 0.78f, 0.45f, 1.0f};
const eng::Color kOff{0.72f, 0.74f, 0.78f, 1.0f};
const eng::Color kChoice{0.42f, 0.62f, 0.95f, 1.0f};

using ScreenWidgets::MakeImage;
using ScreenWidgets::MakeRect;

eng::Text* MakeText(eng::World& world, const std::string& name, eng::Transform* parent,
                    const std::string& text, float fontSize, eng::Alignment alignment,
                    const glm::vec2& anchor, const glm::vec2& size, const glm::vec2& position) {
    eng::Text* t = MakeRect(world, name, parent, anchor, size, position)
                       ->gameObject()
                       .AddComponent<eng::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = kInk;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

eng::Button* MakeButton(eng::Image* image, std::function<void()> onClick) {
    eng::Button* button = image->gameObject().AddComponent<eng::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

// A row of the panel: its label on the left and its switch, a button named `name`, on the right.
eng::Text* MakeRow(eng::World& world, eng::Transform* panel, const std::string& name,
                   const std::string& label, float y, std::function<void()> onClick) {
    MakeText(world, name + "-label", panel, label, 54.0f, eng::Alignment::MiddleLeft, {0.5f, 1.0f},
             {440.0f, 120.0f}, {-150.0f, y});
    eng::Image* pill =
        MakeImage(world, name, panel, "rounded", kOff, {0.5f, 1.0f}, {240.0f, 110.0f}, {230.0f, y});
    MakeButton(pill, std::move(onClick));
    // A taller invisible target, short of the next row (rows are 150 apart).
    MakeImage(world, name + "-hit", &pill->transform(), "", {1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 0.5f},
              {240.0f, 140.0f}, {0.0f, 0.0f});
    eng::Text* value =
        MakeText(world, name + "-value", &pill->transform(), "", 50.0f,
                 eng::Alignment::MiddleCenter, {0.5f, 0.5f}, {240.0f, 110.0f}, {0.0f, 0.0f});
    value->color = eng::Color::White();
    return value;
}

// A button of the save's row: a pill named `name` showing `label`, calling `call` of the
// program's SaveTransfer.
void MakeTransferButton(eng::World& world, SettingsPanel* self, eng::Transform* panel,
                        const std::string& name, const std::string& label, float x, float y,
                        std::function<void()> eng::SaveTransfer::*call) {
    eng::Image* pill =
        MakeImage(world, name, panel, "rounded", kChoice, {0.5f, 1.0f}, {240.0f, 110.0f}, {x, y});
    MakeButton(pill, [self, call] {
        eng::SaveTransfer* transfer = self->world().Find<eng::SaveTransfer>();
        if (transfer && (transfer->*call)) (transfer->*call)();
    });
    eng::Text* text =
        MakeText(world, name + "-value", &pill->transform(), label, 46.0f,
                 eng::Alignment::MiddleCenter, {0.5f, 0.5f}, {240.0f, 110.0f}, {0.0f, 0.0f});
    text->color = eng::Color::White();
}

void Show(eng::Text* value, const std::string& text, const eng::Color& color) {
    if (!value) return;
    value->text = text;
    if (eng::Transform* pill = value->transform().parent()) {
        if (eng::Image* image = pill->gameObject().GetComponent<eng::Image>()) image->color = color;
    }
}

}  // namespace

SettingsPanel* SettingsPanel::Build(eng::World& world, eng::Transform* screenCanvas) {
    eng::World::BuildScope scope(world);
    SettingsPanel* self =
        world.CreateObject("SettingsPanel", screenCanvas)->AddComponent<SettingsPanel>();
    eng::Transform* holder = &self->transform();
    eng::RectTransform* whole = self->gameObject().AddComponent<eng::RectTransform>();
    whole->anchorMin = {0.0f, 0.0f};
    whole->anchorMax = {1.0f, 1.0f};
    whole->sizeDelta = {0.0f, 0.0f};
    whole->SetAnchoredPosition({0.0f, 0.0f});

    // The gear at the end of the bar, level with the balances.
    eng::Image* gearBack = MakeImage(world, "hud-settings", holder, "circle", eng::Color::White(),
                                     {1.0f, 1.0f}, {96.0f, 96.0f}, {-72.0f, -110.0f});
    MakeButton(gearBack, [self] { self->IsOpen() ? self->Close() : self->Open(); });
    // An invisible target from the screen's top edge to below the gear, as wide as the space
    // between the last balance and the screen's right edge.
    MakeImage(world, "hud-settings-hit", &gearBack->transform(), "", {1.0f, 1.0f, 1.0f, 0.0f},
              {0.5f, 0.5f}, {144.0f, 214.0f}, {0.0f, -3.0f});
    MakeImage(world, "hud-settings-icon", &gearBack->transform(), "gear", eng::Color::White(),
              {0.5f, 0.5f}, {76.0f, 76.0f}, {0.0f, 0.0f})
        ->raycastTarget = false;

    // The backdrop takes every touch beside the panel (so nothing behind is tapped or panned)
    // and closes it.
    eng::RectTransform* root =
        MakeRect(world, "settings", holder, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    root->anchorMin = {0.0f, 0.0f};
    root->anchorMax = {1.0f, 1.0f};
    root->SetAnchoredPosition({0.0f, 0.0f});
    self->m_root = &root->gameObject();
    eng::Image* backdrop = root->gameObject().AddComponent<eng::Image>();
    backdrop->color = {0.1f, 0.12f, 0.16f, 0.45f};
    MakeButton(backdrop, [self] { self->Close(); });

    // Where the program can hand the save over, a fourth row: its three buttons.
    const bool transfer = world.Find<eng::SaveTransfer>() != nullptr;
    eng::Image* panel =
        MakeImage(world, "settings-panel", &root->transform(), "panel", {1.0f, 0.98f, 0.95f, 1.0f},
                  {0.5f, 0.5f}, {860.0f, transfer ? 930.0f : 690.0f}, {0.0f, 0.0f});
    eng::Transform* p = &panel->transform();
    MakeText(world, "settings-title", p, "Settings", 72.0f, eng::Alignment::MiddleCenter,
             {0.5f, 1.0f}, {600.0f, 120.0f}, {0.0f, -90.0f});
    self->m_hapticText =
        MakeRow(world, p, "haptic", "Vibration", -240.0f, [self] { self->OnHaptic(); });
    self->m_soundText = MakeRow(world, p, "sound", "Sound", -390.0f, [self] { self->OnSound(); });
    self->m_fpsText = MakeRow(world, p, "fps", "Frame rate", -540.0f, [self] { self->OnFps(); });
    if (transfer) {
        MakeText(world, "save-label", p, "Your save", 54.0f, eng::Alignment::MiddleLeft,
                 {0.5f, 1.0f}, {700.0f, 120.0f}, {-20.0f, -690.0f});
        MakeTransferButton(world, self, p, "save-export", "Export", -270.0f, -820.0f,
                           &eng::SaveTransfer::exportSave);
        MakeTransferButton(world, self, p, "save-import", "Import", 0.0f, -820.0f,
                           &eng::SaveTransfer::importSave);
        MakeTransferButton(world, self, p, "save-restore", "Restore", 270.0f, -820.0f,
                           &eng::SaveTransfer::restoreBackup);
    }
    eng::Image* close = MakeImage(world, "settings-close", p, "circle", {0.93f, 0.42f, 0.4f, 1.0f},
                                  {1.0f, 1.0f}, {90.0f, 90.0f}, {-70.0f, -70.0f});
    MakeButton(close, [self] { self->Close(); });
    MakeImage(world, "settings-close-icon", &close->transform(), "cross", eng::Color::White(),
              {0.5f, 0.5f}, {60.0f, 60.0f}, {0.0f, 0.0f})
        ->raycastTarget = false;
    root->gameObject().SetActive(false);
    return self;
}

void SettingsPanel::Awake() {
    GameSettings::Apply(world());
    Refresh();
}

bool SettingsPanel::IsOpen() const {
    return m_root && m_root->activeSelf();
}

void SettingsPanel::Open() {
    Refresh();
    if (m_root) m_root->SetActive(true);
}

void SettingsPanel::Close() {
    if (m_root) m_root->SetActive(false);
}

void SettingsPanel::OnHaptic() {
    GameSettings::SetHaptic(world(), !GameSettings::Haptic(world()));
    Refresh();
}

void SettingsPanel::OnSound() {
    GameSettings::SetSound(world(), !GameSettings::Sound(world()));
    Refresh();
}

void SettingsPanel::OnFps() {
    GameSettings::SetFrameRate(world(),
                               GameSettings::NextFrameRate(GameSettings::FrameRate(world())));
    Refresh();
}

void SettingsPanel::Refresh() {
    const bool haptic = GameSettings::Haptic(world());
    const bool sound = GameSettings::Sound(world());
    Show(m_hapticText.get(), haptic ? "On" : "Off", haptic ? kOn : kOff);
    Show(m_soundText.get(), sound ? "On" : "Off", sound ? kOn : kOff);
    Show(m_fpsText.get(), std::to_string(GameSettings::FrameRate(world())), kChoice);
}
