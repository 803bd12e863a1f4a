/*
 * Builds the gear and the settings panel in code and keeps the panel's labels in step with the
 * saved settings. Build creates all the widgets once and leaves the panel hidden; after that,
 * opening and closing just switch m_root on and off. The panel holds no setting itself: a press
 * reads the current value from GameSettings, writes the new one back, and Refresh then reads
 * everything again to redraw the switches. Awake applies the saved settings to the world, so they
 * count even if the panel is not opened.
 */
#include "game/ui/SettingsPanel.h"

#include <functional>

#include "engine/scene/World.h"
#include "engine/store/SaveTransfer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/platform/GameSettings.h"

namespace {

// kInk is the text on the pale panel. The other three fill pills: kOn and kOff for two-way
// switches, kChoice for a pill that is neither on nor off, such as the frame rate and the save
// buttons.
const eng::Color kInk{0.22f, 0.25f, 0.32f, 1.0f};
const eng::Color kOn{0.1f, 0.48f, 0.24f, 1.0f};
const eng::Color kOff{0.42f, 0.44f, 0.48f, 1.0f};
const eng::Color kChoice{0.2f, 0.4f, 0.8f, 1.0f};

using eng::widgets::AddButton;
using eng::widgets::AddImage;
using eng::widgets::AddText;
using eng::widgets::Rect;

// A row of the panel: its label on the left and its switch, a button named `name`, on the right.
eng::Text* MakeRow(eng::World& world, eng::Transform* panel, const std::string& name,
                   const std::string& label, float y, std::function<void()> onClick) {
    // Both parts hang from the panel's top centre, so y is negative downwards. The label covers x
    // from -370 to 70 and the pill from 110 to 350, which leaves 40 between them inside a panel
    // reaching 430 to each side.
    AddText(Rect(world, name + "-label", panel,
                 {.size = {440.0f, 120.0f},
                  .at = {-150.0f, y},
                  .anchor = {0.5f, 1.0f},
                  .fromAnchor = true}),
            label, 54.0f, kInk, eng::Alignment::MiddleLeft);
    eng::Image* pill = AddImage(Rect(world, name, panel,
                                     {.size = {240.0f, 110.0f},
                                      .at = {230.0f, y},
                                      .anchor = {0.5f, 1.0f},
                                      .fromAnchor = true}),
                                "rounded", kOff, true);
    AddButton(&pill->gameObject(), std::move(onClick));
    // A taller invisible target, a finger's 48 dp (144 units), short of the next row (rows are
    // 150 apart).
    AddImage(Rect(world, name + "-hit", &pill->transform(),
                  {.size = {240.0f, 144.0f}, .fromAnchor = true}),
             "", {1.0f, 1.0f, 1.0f, 0.0f}, true);
    // The text starts empty and is filled by Refresh. It must stay a direct child of the pill,
    // because Show finds the image to colour through the text's parent.
    eng::Text* value = AddText(Rect(world, name + "-value", &pill->transform(),
                                    {.size = {240.0f, 110.0f}, .fromAnchor = true}),
                               "", 50.0f, kInk, eng::Alignment::MiddleCenter);
    value->color = eng::Color::White();
    return value;
}

// A button of the save's row: a pill named `name` showing `label`, calling `call` of the
// program's SaveTransfer.
void MakeTransferButton(eng::World& world, SettingsPanel* self, eng::Transform* panel,
                        const std::string& name, const std::string& label, float x, float y,
                        std::function<void()> eng::SaveTransfer::*call) {
    eng::Image* pill = AddImage(
        Rect(world, name, panel,
             {.size = {240.0f, 110.0f}, .at = {x, y}, .anchor = {0.5f, 1.0f}, .fromAnchor = true}),
        "rounded", kChoice, true);
    // The SaveTransfer is looked up at the press, not kept from Build, and the member pointer
    // picks which of its functions to run. A press does nothing when the object is gone or that
    // function is empty.
    AddButton(&pill->gameObject(), [self, call] {
        eng::SaveTransfer* transfer = self->world().Find<eng::SaveTransfer>();
        if (transfer && (transfer->*call)) (transfer->*call)();
    });
    eng::Text* text = AddText(Rect(world, name + "-value", &pill->transform(),
                                   {.size = {240.0f, 110.0f}, .fromAnchor = true}),
                              label, 46.0f, kInk, eng::Alignment::MiddleCenter);
    text->color = eng::Color::White();
}

// Writes a switch's text and colours the pill behind it. A null value is accepted, so Refresh may
// run before Build has stored the labels.
void Show(eng::Text* value, const std::string& text, const eng::Color& color) {
    if (!value) return;
    value->text = text;
    if (eng::Transform* pill = value->transform().parent()) {
        if (eng::Image* image = pill->gameObject().GetComponent<eng::Image>()) image->color = color;
    }
}

}  // namespace

// The returned component sits on the holder that parents every widget made here. The button
// callbacks therefore capture self as a plain pointer: they belong to objects below it in the same
// tree.
SettingsPanel* SettingsPanel::Build(eng::World& world, eng::Transform* screenCanvas) {
    eng::World::BuildScope scope(world);
    SettingsPanel* self =
        world.CreateObject("SettingsPanel", screenCanvas)->AddComponent<SettingsPanel>();
    eng::Transform* holder = &self->transform();
    eng::RectTransform* whole = self->gameObject().AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with no extra size make the holder exactly as large as the
    // canvas. The gear's anchor {1, 1} then means the screen's top right corner.
    whole->anchorMin = {0.0f, 0.0f};
    whole->anchorMax = {1.0f, 1.0f};
    whole->sizeDelta = {0.0f, 0.0f};
    whole->SetAnchoredPosition({0.0f, 0.0f});

    // The gear at the end of the bar, level with the balances.
    eng::Image* gearBack = AddImage(Rect(world, "hud-settings", holder,
                                         {.size = {96.0f, 96.0f},
                                          .at = {-72.0f, -110.0f},
                                          .anchor = {1.0f, 1.0f},
                                          .fromAnchor = true}),
                                    "circle", eng::Color::White(), true);
    // One button does both jobs, deciding by the panel's state at the moment of the press.
    AddButton(&gearBack->gameObject(), [self] { self->IsOpen() ? self->Close() : self->Open(); });
    // An invisible target from the screen's top edge to below the gear, as wide as the space
    // between the last balance and the screen's right edge.
    AddImage(Rect(world, "hud-settings-hit", &gearBack->transform(),
                  {.size = {144.0f, 214.0f}, .at = {0.0f, -3.0f}, .fromAnchor = true}),
             "", {1.0f, 1.0f, 1.0f, 0.0f}, true);
    AddImage(Rect(world, "hud-settings-icon", &gearBack->transform(),
                  {.size = {76.0f, 76.0f}, .fromAnchor = true}),
             "gear", eng::Color::White(), false);

    // The backdrop takes every touch beside the panel (so nothing behind is tapped or panned)
    // and closes it.
    eng::GameObject* rootObject =
        Rect(world, "settings", holder, {.size = {0.0f, 0.0f}, .fromAnchor = true});
    eng::RectTransform* root = rootObject->GetComponent<eng::RectTransform>();
    // Rect makes a rectangle of zero size; spreading its anchors over the holder turns that zero
    // into no margin, so the backdrop fills the screen.
    root->anchorMin = {0.0f, 0.0f};
    root->anchorMax = {1.0f, 1.0f};
    root->SetAnchoredPosition({0.0f, 0.0f});
    self->m_root = rootObject;
    eng::Image* backdrop = rootObject->AddComponent<eng::Image>();
    backdrop->color = {0.1f, 0.12f, 0.16f, 0.45f};
    AddButton(rootObject, [self] { self->Close(); });

    // Where the program can hand the save over, a fourth row: its three buttons.
    const bool transfer = world.Find<eng::SaveTransfer>() != nullptr;
    // The height follows the last row. The frame rate pill ends 595 below the top, leaving 95 of
    // 690; with the save row the buttons end at 875, leaving 55 of 930. Another row needs a taller
    // panel.
    eng::Image* panel =
        AddImage(Rect(world, "settings-panel", &root->transform(),
                      {.size = {860.0f, transfer ? 930.0f : 690.0f}, .fromAnchor = true}),
                 "panel", {1.0f, 0.98f, 0.95f, 1.0f}, true);
    eng::Transform* p = &panel->transform();
    AddText(Rect(world, "settings-title", p,
                 {.size = {600.0f, 120.0f},
                  .at = {0.0f, -90.0f},
                  .anchor = {0.5f, 1.0f},
                  .fromAnchor = true}),
            "Settings", 72.0f, kInk, eng::Alignment::MiddleCenter);
    // The returned texts are kept because Refresh writes to them; the row labels do not change and
    // are not stored.
    self->m_hapticText =
        MakeRow(world, p, "haptic", "Vibration", -240.0f, [self] { self->OnHaptic(); });
    self->m_soundText = MakeRow(world, p, "sound", "Sound", -390.0f, [self] { self->OnSound(); });
    self->m_fpsText = MakeRow(world, p, "fps", "Frame rate", -540.0f, [self] { self->OnFps(); });
    if (transfer) {
        AddText(Rect(world, "save-label", p,
                     {.size = {700.0f, 120.0f},
                      .at = {-20.0f, -690.0f},
                      .anchor = {0.5f, 1.0f},
                      .fromAnchor = true}),
                "Your save", 54.0f, kInk, eng::Alignment::MiddleLeft);
        // Three pills 240 wide with centres 270 apart leave gaps of 30, and the outer ones end 390
        // from the middle, 40 short of the panel's edge.
        MakeTransferButton(world, self, p, "save-export", "Export", -270.0f, -820.0f,
                           &eng::SaveTransfer::exportSave);
        MakeTransferButton(world, self, p, "save-import", "Import", 0.0f, -820.0f,
                           &eng::SaveTransfer::importSave);
        MakeTransferButton(world, self, p, "save-restore", "Restore", 270.0f, -820.0f,
                           &eng::SaveTransfer::restoreBackup);
    }
    eng::Image* close = AddImage(Rect(world, "settings-close", p,
                                      {.size = {90.0f, 90.0f},
                                       .at = {-70.0f, -70.0f},
                                       .anchor = {1.0f, 1.0f},
                                       .fromAnchor = true}),
                                 "circle", {0.93f, 0.42f, 0.4f, 1.0f}, true);
    AddButton(&close->gameObject(), [self] { self->Close(); });
    // The round button is 30 dp; it takes a finger in 50 dp around it.
    AddImage(Rect(world, "settings-close-hit", &close->transform(),
                  {.size = {150.0f, 150.0f}, .fromAnchor = true}),
             "", {1.0f, 1.0f, 1.0f, 0.0f}, true);
    AddImage(Rect(world, "settings-close-icon", &close->transform(),
                  {.size = {60.0f, 60.0f}, .fromAnchor = true}),
             "cross", eng::Color::White(), false);
    // Only the backdrop and the panel are hidden. The gear hangs from the holder instead, so it
    // stays visible to open them again.
    root->gameObject().SetActive(false);
    return self;
}

void SettingsPanel::Awake() {
    GameSettings::Apply(world());
    Refresh();
}

// An unset m_root counts as closed. activeSelf is the root's own switch, whatever the state of its
// parents.
bool SettingsPanel::IsOpen() const {
    return m_root && m_root->activeSelf();
}

// The labels are read again before the panel appears, so a setting changed elsewhere while it was
// closed shows correctly.
void SettingsPanel::Open() {
    Refresh();
    if (m_root) m_root->SetActive(true);
}

void SettingsPanel::Close() {
    if (m_root) m_root->SetActive(false);
}

// The new value is the opposite of the saved one, not of what the label says, so a stale label
// cannot turn the switch the wrong way.
void SettingsPanel::OnHaptic() {
    GameSettings::SetHaptic(world(), !GameSettings::Haptic(world()));
    Refresh();
}

void SettingsPanel::OnSound() {
    GameSettings::SetSound(world(), !GameSettings::Sound(world()));
    Refresh();
}

// GameSettings decides which rate follows the current one; the panel just shows the result.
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
