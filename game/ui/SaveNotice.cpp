#include "game/ui/SaveNotice.h"

#include "engine/scene/World.h"
#include "engine/store/LastingCopy.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace {

constexpr const char* kLayer = "ScreenCanvas";
const glm::vec2 kCentre{0.5f, 0.5f};
const glm::vec2 kTop{0.5f, 1.0f};

// The heads-up bar's labels end 215 below the top edge; the banner starts a little lower.
constexpr float kBannerTop = 235.0f;
const glm::vec2 kBannerSize{1020.0f, 180.0f};

// A pale panel with the text in it, anchored to the layer at anchor.
eng::GameObject* MakePanel(eng::World& world, eng::Transform* layer, const std::string& name,
                           const std::string& message, const glm::vec2& anchor,
                           const glm::vec2& size, const glm::vec2& position,
                           const eng::Color& color, float fontSize) {
    eng::GameObject* panel = eng::widgets::Rect(
        world, name, layer, {.size = size, .at = position, .anchor = anchor, .fromAnchor = true});
    eng::widgets::AddImage(panel, "panel", color);
    eng::widgets::AddText(
        eng::widgets::Rect(
            world, name + "Text", &panel->transform,
            {.size = size - glm::vec2(60.0f, 40.0f), .anchor = kCentre, .fromAnchor = true}),
        message, fontSize, {0.35f, 0.22f, 0.12f, 1.0f});
    return panel;
}

}  // namespace

void SaveNotice::Show(eng::World& world, const std::string& name, const std::string& text,
                      float seconds) {
    eng::GameObject* layer = world.Find(kLayer);
    // Without the screen layer the message is dropped, not kept for later.
    if (!layer) return;
    world.Destroy(MakePanel(world, &layer->transform, name, text, kCentre, {960.0f, 300.0f},
                            {0.0f, 300.0f}, {1.0f, 0.96f, 0.88f, 0.97f}, 30.0f),
                  seconds);
}

void SaveNotice::Install(eng::World& world, eng::Transform& screen) {
    if (world.FindObjectOfType<SaveNotice>()) return;
    // A holder as large as the screen, so that the banner is placed from the top edge.
    eng::GameObject* holder = eng::widgets::Rect(world, "SaveTroubleLayer", &screen,
                                                 {.anchor = kCentre, .fromAnchor = true});
    eng::RectTransform* rect = holder->GetComponent<eng::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    holder->AddComponent<SaveNotice>();
}

std::string SaveNotice::BannerText(eng::KeyValueStore::Trouble trouble) {
    using Trouble = eng::KeyValueStore::Trouble;
    const char* why = "The disk refuses to write it.";
    if (trouble == Trouble::DiskFull) why = "The disk is full.";
    if (trouble == Trouble::ReadOnly) why = "The save file is read-only.";
    if (trouble == Trouble::SizeLimit) why = "The save file is at its size limit.";
    return BannerText(why, true);
}

std::string SaveNotice::BannerText(const std::string& why, bool retrying) {
    return "Your progress cannot be saved.\n" + why +
           (retrying ? "\nPlay on: the game saves it as soon as it can."
                     : "\nPlay on: nothing of this game will be kept.");
}

void SaveNotice::Update() {
    const eng::KeyValueStore* save = world().Find<eng::KeyValueStore>();
    if (!save) return;
    const eng::KeyValueStore& store = *save;
    // The store's own file, or the lasting copy the program keeps of it (the page's database).
    const eng::LastingCopy* copy = world().Find<eng::LastingCopy>();
    const bool copyFailing = copy && !copy->trouble.empty();
    const bool failing = store.CommitFailing() || copyFailing;
    if (failing && !banner_) {
        banner_ = MakePanel(world(), &transform(), "SaveTrouble", "", kTop, kBannerSize,
                            {0.0f, -kBannerTop - kBannerSize.y / 2.0f}, {1.0f, 0.91f, 0.76f, 0.96f},
                            34.0f);
    }
    if (failing) {
        // The trouble may change while it lasts (a read-only file, then a full disk).
        eng::Text* text = banner_->transform.GetChild(0)->gameObject().GetComponent<eng::Text>();
        text->text = store.CommitFailing() ? BannerText(store.LastTrouble())
                                           : BannerText(copy->trouble, copy->retrying);
    } else if (banner_) {
        world().Destroy(banner_.get());
        banner_ = nullptr;
    }
}
