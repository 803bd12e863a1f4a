#include "game/ui/SaveNotice.h"

#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ScreenWidgets.h"

namespace {

constexpr const char* kLayer = "ScreenCanvas";
const glm::vec2 kCentre{0.5f, 0.5f};

// A pale panel with the text in it, at height y on the layer.
eng::GameObject* MakePanel(eng::World& world, eng::Transform* layer, const std::string& name,
                           const std::string& message, float y) {
    eng::RectTransform* panelRect =
        ScreenWidgets::MakeRect(world, name, layer, kCentre, {960.0f, 300.0f}, {0.0f, y});
    eng::Image* panel = panelRect->gameObject().AddComponent<eng::Image>();
    panel->icon = "panel";
    panel->color = {1.0f, 0.96f, 0.88f, 0.97f};
    panel->raycastTarget = false;
    eng::RectTransform* rect = ScreenWidgets::MakeRect(
        world, name + "Text", &panelRect->transform(), kCentre, {900.0f, 260.0f}, {0.0f, 0.0f});
    eng::Text* text = rect->gameObject().AddComponent<eng::Text>();
    text->text = message;
    text->fontSize = 30.0f;
    text->color = {0.35f, 0.22f, 0.12f, 1.0f};
    text->alignment = eng::Alignment::MiddleCenter;
    text->raycastTarget = false;
    return &panelRect->gameObject();
}

}  // namespace

void SaveNotice::Show(eng::World& world, const std::string& name, const std::string& text,
                      float seconds) {
    eng::GameObject* layer = world.Find(kLayer);
    if (!layer) return;
    world.Destroy(MakePanel(world, &layer->transform, name, text, 300.0f), seconds);
}

void SaveNotice::Install(eng::World& world) {
    eng::GameObject* layer = world.Find(kLayer);
    if (!layer || layer->GetComponent<SaveNotice>()) return;
    layer->AddComponent<SaveNotice>();
}

void SaveNotice::Update() {
    const eng::KeyValueStore* save = world().Find<eng::KeyValueStore>();
    if (!save) return;
    const eng::KeyValueStore& store = *save;
    const bool failing = store.CommitFailing();
    if (failing && !banner_) {
        banner_ = MakePanel(world(), &transform(), "SaveTrouble",
                            "Your progress cannot be saved right now:\n" + store.LastError() +
                                "\nThe game keeps it and keeps trying.",
                            -300.0f);
    } else if (!failing && banner_) {
        world().Destroy(banner_.get());
        banner_ = nullptr;
    }
}
