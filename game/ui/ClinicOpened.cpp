/*
 * Builds a short celebration on the screen layer and animates it until it removes itself. Play
 * assembles the burst pictures and the banner under one root and puts the component on that root.
 * Update then adds up elapsed time and has Pose lay everything out, until the root is destroyed
 * along with its parts. Pose works from elapsed_ alone and keeps no state per part, telling the
 * burst from the banner by the name "burst".
 */
#include "game/ui/ClinicOpened.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/platform/GameSounds.h"

namespace {

using eng::widgets::AddImage;
using eng::widgets::AddText;
using eng::widgets::Rect;

constexpr const char* kLayer = "ScreenCanvas";
constexpr float kTau = 6.2831853f;
// The burst's centre, above the middle of the screen, and how far the stars fly.
const glm::vec2 kCentre{0.0f, 180.0f};
constexpr float kReach = 460.0f;
constexpr float kBurstSeconds = 1.1f;
constexpr float kPopSeconds = 0.25f;
constexpr float kFadeSeconds = 0.35f;

// Fast at first, slow at the end: halfway, at t = 0.5, it already gives 1 - 0.125 = 0.875. Input
// outside 0 to 1 is clamped.
float EaseOut(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

}  // namespace

std::string ClinicOpened::Title(int number) {
    return "Clinic " + std::to_string(number) + " opened!";
}

ClinicOpened* ClinicOpened::Play(eng::World& world, int number) {
    eng::GameObject* layer = world.Find(kLayer);
    // Without the layer nothing is built and no sound plays, so callers must accept null.
    if (!layer) return nullptr;
    // A new level change ends the celebration of the last one.
    if (eng::GameObject* old = world.Find("clinic-opened")) world.Destroy(old);
    eng::RectTransform* root = Rect(world, "clinic-opened", &layer->transform, {.fromAnchor = true})
                                   ->GetComponent<eng::RectTransform>();
    root->anchorMin = {0.0f, 0.0f};
    root->anchorMax = {1.0f, 1.0f};
    const eng::Color gold{1.0f, 0.8f, 0.25f, 1.0f};
    const eng::Color pale{1.0f, 0.95f, 0.7f, 1.0f};
    for (int i = 0; i < kStars; ++i) {
        AddImage(Rect(world, "burst", &root->transform(),
                      {.size = {90.0f, 90.0f}, .at = kCentre, .fromAnchor = true}),
                 i % 2 ? "star" : "coin", i % 3 ? gold : pale);
    }
    eng::Image* banner =
        AddImage(Rect(world, "banner", &root->transform(),
                      {.size = {860.0f, 200.0f}, .at = kCentre, .fromAnchor = true}),
                 "panel", {1.0f, 0.98f, 0.94f, 0.97f});
    AddText(
        Rect(world, "title", &banner->transform(), {.size = {820.0f, 160.0f}, .fromAnchor = true}),
        Title(number), 84.0f, {0.11f, 0.52f, 0.24f, 1.0f});
    ClinicOpened* moment = root->gameObject().AddComponent<ClinicOpened>();
    // Posed at once, so the parts start from their layout at time zero, with the banner at scale
    // 0, not at the full size they were built with.
    moment->Pose();
    GameSounds::Play(world, GameSounds::kUnlock);
    return moment;
}

void ClinicOpened::Update() {
    elapsed_ += world().clock().deltaTime();
    if (elapsed_ >= kSeconds) {
        world().Destroy(&gameObject());
        return;
    }
    Pose();
}

void ClinicOpened::Pose() {
    // Stays at 1 until 1.25 s, then falls to 0 at 1.6 s.
    const float fade = std::clamp((kSeconds - elapsed_) / kFadeSeconds, 0.0f, 1.0f);
    int star = 0;
    for (int i = 0; i < transform().childCount(); ++i) {
        eng::GameObject& part = transform().GetChild(i)->gameObject();
        eng::Image* image = part.GetComponent<eng::Image>();
        if (part.name == "burst") {
            // Evenly round the centre, every other one a little further, shrinking as they go.
            const float t = elapsed_ / kBurstSeconds;
            const float angle = kTau * float(star) / float(kStars) + 0.2f;
            // Odd stars end 460 from the centre and even ones 345, which makes two rings.
            const float reach = kReach * (star % 2 ? 1.0f : 0.75f) * EaseOut(t);
            ++star;
            if (auto* rect = part.GetComponent<eng::RectTransform>())
                rect->SetAnchoredPosition(kCentre +
                                          glm::vec2(std::cos(angle), std::sin(angle)) * reach);
            // t runs on past 1, as the burst ends before the banner does. At t = 1 the scale is
            // 0.4, but the picture is already fully transparent.
            part.transform.SetLocalScale(glm::vec3(std::max(0.0f, 1.2f - 0.8f * t)));
            if (image) image->color.a = std::clamp(1.0f - t, 0.0f, 1.0f);
        } else {
            // The banner pops in past its size and settles, then fades out at the end.
            const float p = std::clamp(elapsed_ / kPopSeconds, 0.0f, 1.0f);
            // Halfway through the pop the scale is 1.15 * 0.875, about 1.006. It nears 1.15 just
            // before p reaches 1 and then returns to 1 in one step.
            const float scale = p < 1.0f ? 1.15f * EaseOut(p) : 1.0f;
            part.transform.SetLocalScale(glm::vec3(scale));
            // 0.97 repeats the banner's alpha from Play, so change both together.
            if (image) image->color.a = 0.97f * fade;
            for (int k = 0; k < part.transform.childCount(); ++k) {
                if (auto* text = part.transform.GetChild(k)->gameObject().GetComponent<eng::Text>())
                    text->color.a = fade;
            }
        }
    }
}
