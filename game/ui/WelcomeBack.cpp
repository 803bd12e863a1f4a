/*
 * Builds a hidden panel that tells a returning player how long they were away and what was earned,
 * and fills it in when asked to show it. Prepare puts an empty Parts record into the world, Build
 * stores the root and the two changing texts in it, and Show, Hide and Shown reach the panel
 * through that record. Build takes the record with Get and so relies on Prepare; the other three
 * use Find and do nothing, or answer false, while there is no record or panel.
 */
#include "game/ui/WelcomeBack.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/flow/AwayCredit.h"
#include "game/flow/Gamemanager.h"
#include "game/ui/DurationText.h"
#include "game/wallet/SaveManager.h"

namespace {

constexpr const char* kPanel = "welcome-back";
using eng::widgets::AddButton;
using eng::widgets::AddImage;
using eng::widgets::AddText;
using eng::widgets::Rect;

const eng::Color kInk{0.22f, 0.25f, 0.32f, 1.0f};

// Makes the text empty; fixed captions are set on the returned pointer, while the two changing
// ones stay empty until Show fills them.
eng::Text* Label(eng::World& world, const std::string& name, eng::Transform* parent, glm::vec2 size,
                 glm::vec2 at, float fontSize, const eng::Color& color) {
    return AddText(Rect(world, name, parent, {.size = size, .at = at, .fromAnchor = true}), "",
                   fontSize, color);
}

// The panel's parts, kept by the world (a hidden object cannot be found by name).
struct Parts {
    eng::Ref<eng::GameObject> root;
    eng::Ref<eng::Text> away, earned;
};

}  // namespace

void WelcomeBack::Prepare(eng::World& world) {
    world.Install<Parts>();
}

void WelcomeBack::Build(eng::World& world, eng::Transform& screen) {
    // The backdrop covers the whole layer and takes the taps meant for the shop.
    eng::GameObject* root =
        Rect(world, kPanel, &screen, {.size = {4000.0f, 6000.0f}, .fromAnchor = true});
    AddImage(root, "", {0.08f, 0.1f, 0.16f, 0.55f}, true);
    eng::Transform* p =
        &AddImage(Rect(world, "welcome-card", &root->transform,
                       {.size = {900.0f, 760.0f}, .at = {0.0f, 60.0f}, .fromAnchor = true}),
                  "panel", {1.0f, 0.98f, 0.94f, 1.0f}, true)
             ->transform();
    Label(world, "welcome-title", p, {820.0f, 110.0f}, {0.0f, 270.0f}, 76.0f, kInk)->text =
        "Welcome back!";
    Parts& parts = world.Get<Parts>();
    parts.root = root;
    parts.away = Label(world, "welcome-away", p, {820.0f, 90.0f}, {0.0f, 160.0f}, 46.0f,
                       {0.42f, 0.45f, 0.52f, 1.0f});
    AddImage(Rect(world, "welcome-coin", p,
                  {.size = {120.0f, 120.0f}, .at = {-230.0f, 20.0f}, .fromAnchor = true}),
             "coin", {1.0f, 0.76f, 0.2f, 1.0f});
    parts.earned = Label(world, "welcome-earned", p, {460.0f, 140.0f}, {70.0f, 20.0f}, 104.0f,
                         {0.7f, 0.4f, 0.0f, 1.0f});
    Label(world, "welcome-note", p, {820.0f, 70.0f}, {0.0f, -100.0f}, 40.0f,
          {0.42f, 0.45f, 0.52f, 1.0f})
        ->text = "earned by your clinic while you were away";
    eng::Image* button =
        AddImage(Rect(world, "collect", p,
                      {.size = {560.0f, 150.0f}, .at = {0.0f, -250.0f}, .fromAnchor = true}),
                 "rounded", {0.1f, 0.48f, 0.24f, 1.0f}, true);
    // The tap comes long after Build has returned, so the handler keeps its own pointer to the
    // world, which must outlive the button.
    eng::World* w = &world;
    AddButton(&button->gameObject(), [w] {
        // Looked up at each tap, so an AwayCredit added after Build is still found. Without one
        // the panel just closes, or the player would be stuck behind the backdrop; with one,
        // closing is left to Collect.
        const Gamemanager* gm = Gamemanager::instance.get();
        AwayCredit* credit = gm ? gm->gameObject().GetComponent<AwayCredit>() : nullptr;
        if (credit) {
            credit->Collect();
        } else {
            Hide(*w);
        }
    });
    Label(world, "collect-label", &button->transform(), {520.0f, 120.0f}, {0.0f, 0.0f}, 64.0f,
          eng::Color::White())
        ->text = "Collect";
    // Hidden through the root, which takes the card and its contents with it; the references
    // stored above are how Show finds it again.
    root->SetActive(false);
}

void WelcomeBack::Show(eng::World& world, double secondsAway, const eng::BigInt& earned) {
    Parts* parts = world.Find<Parts>();
    if (!parts || !parts->root) return;
    if (parts->away) parts->away->text = "You were away " + DurationText(secondsAway) + ".";
    // The short form drops the remainder: 12,345 earned reads "+12K".
    if (parts->earned) parts->earned->text = "+" + SaveManager::NumDispose(earned, 1);
    parts->root->SetActive(true);
}

void WelcomeBack::Hide(eng::World& world) {
    Parts* parts = world.Find<Parts>();
    if (parts && parts->root) parts->root->SetActive(false);
}

bool WelcomeBack::Shown(const eng::World& world) {
    const Parts* parts = world.Find<Parts>();
    // Also false when the panel itself is switched on but a parent of it is hidden.
    return parts && parts->root && parts->root->activeInHierarchy();
}
