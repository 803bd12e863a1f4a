/*
 * Leads a new player through the first steps by placing a pointing hand on the screen layer. Each
 * frame Update moves step_ past whatever Done reports as finished, saves a change, and asks
 * Covered and Target whether and where the hand should show. Place then sets the hand's position
 * with a bob. Progress is read from the state of the level and the panels, not from events, so the
 * order of checks in Update matters.
 */
#include "game/ui/FirstGuide.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/Info.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/level/UnlockFirst.h"
#include "game/stations/ItemID.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"

namespace {

bool Active(const eng::Ref<eng::GameObject>& go) {
    return go && go->activeInHierarchy();
}

// The first station of the level, in kind order.
const ItemID* FirstStation(const LevelData& level) {
    for (const auto& list : level.m_machineObjs) {
        for (const auto& item : list) {
            if (item) return item.get();
        }
    }
    return nullptr;
}

bool AnyAreaBought(const LevelData& level) {
    for (const auto& area : level.m_unlockFisrt) {
        // An entry whose area no longer exists counts as bought.
        if (!area || area->bought()) return true;
    }
    return false;
}

}  // namespace

FirstGuide* FirstGuide::Build(eng::World& world, eng::Transform& screen) {
    eng::RectTransform* layer =
        eng::widgets::Rect(world, "GuideLayer", &screen, {.fromAnchor = true})
            ->GetComponent<eng::RectTransform>();
    layer->anchorMin = {0.0f, 0.0f};
    layer->anchorMax = {1.0f, 1.0f};
    FirstGuide* guide = layer->gameObject().AddComponent<FirstGuide>();
    eng::Image* hand = eng::widgets::AddImage(
        eng::widgets::Rect(world, "guide-hand", &layer->transform(),
                           {.size = {kHandSize, kHandSize}, .fromAnchor = true}),
        "hand", eng::Color::White());
    // Placed by its fingertip, the top middle of the picture.
    hand->gameObject().GetComponent<eng::RectTransform>()->pivot = {0.5f, 1.0f};
    guide->m_hand = &hand->gameObject();
    hand->gameObject().SetActive(false);
    return guide;
}

int FirstGuide::StartStep(const LevelData& level) const {
    const eng::KeyValueStore& store = world().Get<eng::KeyValueStore>();
    if (store.HasKey(kStepKey)) {
        const int saved = store.GetInt(kStepKey);
        // A saved number outside the known steps, such as 7, ends the guide instead of pointing at
        // nothing.
        return saved < kBuyArea || saved > kDone ? kDone : saved;
    }
    // A game from before the guide: only one that has bought nothing yet is new.
    if (store.GetInt(SaveKeys::kLevel) != 0 || AnyAreaBought(level)) return kDone;
    return kBuyArea;
}

bool FirstGuide::Done(int step, const LevelData& level) const {
    const ItemID* station = FirstStation(level);
    const UIManager* ui = UIManager::instance.get();
    switch (step) {
        case kBuyArea:
            return AnyAreaBought(level);
        case kOpenCrate:
            return station != nullptr;
        // True only while the panel is open, but a step once passed is not taken back, so closing
        // the panel later does no harm.
        case kOpenPanel:
            return ui && Active(ui->m_upgradePanel);
        case kPressUpgrade:
            return station && level.GetInfo2(station, Info::m_level) >= 2.0f;
        default:
            return true;
    }
}

bool FirstGuide::Target(const LevelData& level, glm::vec2& at) const {
    const eng::CameraSystem* cameras = world().Find<eng::CameraSystem>();
    const eng::Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    const auto onScreen = [&](const eng::GameObject& go) {
        if (!camera) return false;
        const glm::vec3 p = camera->WorldToScreenPoint(go.transform.position());
        at = {p.x, p.y};
        // A point that is not in front of the camera is refused. `at` has been written by then, so
        // it means something only when the result is true.
        return p.z > 0.0f;
    };
    const UIManager* ui = UIManager::instance.get();
    const ItemID* station = FirstStation(level);
    switch (step_) {
        case kBuyArea:
            for (const auto& area : level.m_unlockFisrt) {
                // The first area not yet bought decides the result, even if it cannot be shown.
                // Later ones are not tried.
                if (area && !area->bought()) return onScreen(area->gameObject());
            }
            return false;
        case kOpenCrate:
            for (const auto& box : level.m_allLocks) {
                // Crates that are still inactive are passed over, as the player cannot see them
                // yet.
                if (box && !box->opened() && box->gameObject().activeInHierarchy())
                    return onScreen(box->gameObject());
            }
            return false;
        case kPressUpgrade:
            if (ui && Active(ui->m_upgradePanel) && ui->m_btnRect) {
                // Under the button, clear of its label and price.
                const auto c = ui->m_btnRect->GetWorldCorners();
                at = {(c[0].x + c[3].x) * 0.5f, c[0].y};
                return true;
            }
            [[fallthrough]];  // the panel was closed: the machine opens it again
        case kOpenPanel:
            return station && onScreen(station->gameObject());
        default:
            return false;
    }
}

bool FirstGuide::Covered() const {
    const UIManager* ui = UIManager::instance.get();
    // The upgrade panel is left out on purpose: the kPressUpgrade step points at a button inside
    // it.
    if (ui && (Active(ui->m_taskPanel) || Active(ui->m_nextlevelPanel))) return true;
    if (!settings_) settings_ = world().FindObjectOfType<SettingsPanel>();
    return settings_ && settings_->IsOpen();
}

void FirstGuide::Place(glm::vec2 at) {
    eng::GameObject* hand = m_hand.get();
    if (!hand) return;
    // A slow bob toward the point and back; the fingertip never comes nearer than the gap.
    const float phase = std::fmod(shown_, kBobSeconds) / kBobSeconds;
    // The distance swings from 24 + 36 = 60 at the start of a bob to 24 halfway through, then
    // back.
    const float away = kGap + kBob * 0.5f * (1.0f + std::cos(phase * 6.2831853f));
    // Turns the distance from reference pixels into screen pixels: at a scale of 0.5, 60 becomes
    // 30. It is subtracted from y, so the hand sits below the point.
    const float scale = hand->transform.lossyScale().y;
    hand->transform.SetPosition({at.x, at.y - away * scale, 0.0f});
}

void FirstGuide::Update() {
    if (step_ == kDone) return;
    const LevelData* level = LevelData::Find(world());
    // The level's lists are filled by its start-up.
    if (!level || level->m_unlockFisrt.empty()) {
        if (m_hand) m_hand->SetActive(false);
        return;
    }
    // Chosen once, and only after the lists are filled, because StartStep looks through the areas
    // for a purchase.
    if (step_ < 0) step_ = StartStep(*level);
    // The guide belongs to the level with id 0. `before` is taken after this line, so ending the
    // guide here writes nothing to the store.
    if (level->关卡id != 0) step_ = kDone;
    const int before = step_;
    while (step_ < kDone && Done(step_, *level)) ++step_;
    // Several steps may pass in one frame: from step 0, with an area bought and a station
    // standing, step_ goes straight to 2 and is saved once.
    if (step_ != before) world().Get<eng::KeyValueStore>().SetInt(kStepKey, step_);
    glm::vec2 at(0.0f);
    const bool show = step_ < kDone && !Covered() && Target(*level, at);
    if (eng::GameObject* hand = m_hand.get()) hand->SetActive(show);
    if (!show) {
        // The next showing starts its bob from the far end.
        shown_ = 0.0f;
        return;
    }
    shown_ += world().clock().deltaTime();
    Place(at);
}
