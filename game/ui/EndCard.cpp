/*
 * Builds a hidden card of totals and opens it by itself once the game is complete. Build puts the
 * component on a holder that stays active and switches only the backdrop beneath it, so Update can
 * go on watching while the card is hidden. Update waits for the level to settle, tests
 * GameComplete and calls Open, which records the showing in the key-value store. While the card is
 * up, Update rewrites the totals each frame instead.
 */
#include "game/ui/EndCard.h"

#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/ui/DurationText.h"
#include "game/wallet/PlayStats.h"
#include "game/wallet/SaveManager.h"

namespace {

using eng::widgets::AddButton;
using eng::widgets::AddImage;
using eng::widgets::AddText;
using eng::widgets::Rect;

const eng::Color kInk{0.22f, 0.25f, 0.32f, 1.0f};
const eng::Color kSoftInk{0.34f, 0.37f, 0.44f, 1.0f};
const eng::Color kGreen{0.11f, 0.52f, 0.24f, 1.0f};

// A rectangle of `size` with its centre `at` from the middle of `parent`.
eng::GameObject* Box(eng::World& w, const std::string& name, eng::Transform* parent, glm::vec2 size,
                     glm::vec2 at) {
    return Rect(w, name, parent, {.size = size, .at = at, .fromAnchor = true});
}

// One total: its name on the left, its value on the right, on a pale strip.
eng::Text* Total(eng::World& w, eng::Transform* card, const std::string& name, const char* icon,
                 const eng::Color& iconColor, float y) {
    eng::GameObject* strip = Box(w, name + "-row", card, {800.0f, 130.0f}, {0.0f, y});
    AddImage(strip, "rounded", {0.95f, 0.93f, 0.88f, 1.0f});
    eng::Transform* t = &strip->transform;
    AddImage(Box(w, "icon", t, {84.0f, 84.0f}, {-330.0f, 0.0f}), icon, iconColor);
    AddText(Box(w, "name", t, {380.0f, 100.0f}, {-90.0f, 0.0f}), name, 44.0f, kSoftInk,
            eng::Alignment::MiddleLeft);
    // The value starts empty. The returned text is what Refresh fills in later.
    return AddText(Box(w, name, t, {300.0f, 100.0f}, {220.0f, 0.0f}), "", 56.0f, kInk,
                   eng::Alignment::MiddleRight);
}

// A whole-width rectangle over its parent.
void Fill(eng::GameObject* o) {
    auto* rect = o->GetComponent<eng::RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
}

}  // namespace

EndCard* EndCard::Build(eng::World& world, eng::Transform& screen) {
    eng::GameObject* holder = Box(world, "EndCardLayer", &screen, {}, {});
    Fill(holder);
    EndCard* end = holder->AddComponent<EndCard>();
    // The backdrop keeps touches from the shop while the card is up; the shop runs on under it.
    eng::GameObject* backdrop = Box(world, "EndCard", &holder->transform, {}, {});
    Fill(backdrop);
    AddImage(backdrop, "", {0.1f, 0.12f, 0.18f, 0.45f}, true);
    eng::GameObject* card =
        Box(world, "EndCardCard", &backdrop->transform, {920.0f, 1180.0f}, {0.0f, -40.0f});
    AddImage(card, "panel", {1.0f, 0.98f, 0.94f, 0.98f}, true);
    eng::Transform* c = &card->transform;
    AddImage(Box(world, "star", c, {170.0f, 170.0f}, {0.0f, 440.0f}), "star", eng::Color::White());
    AddText(Box(world, "title", c, {860.0f, 100.0f}, {0.0f, 300.0f}), "Every clinic is complete!",
            64.0f, kInk);
    AddText(Box(world, "subtitle", c, {860.0f, 70.0f}, {0.0f, 215.0f}),
            "Over the whole game:", 40.0f, kSoftInk);
    end->m_played = Total(world, c, "Time played", "clock", {0.3f, 0.55f, 0.92f, 1.0f}, 95.0f);
    end->m_served = Total(world, c, "Patients served", "person", eng::Color::White(), -55.0f);
    end->m_earned = Total(world, c, "Money earned", "coin", {1.0f, 0.76f, 0.2f, 1.0f}, -205.0f);
    AddText(Box(world, "note", c, {860.0f, 60.0f}, {0.0f, -320.0f}),
            "The clinics stay open: play on as long as you like.", 36.0f, kSoftInk);
    eng::GameObject* button = Box(world, "end-card-close", c, {600.0f, 160.0f}, {0.0f, -450.0f});
    AddImage(button, "rounded", kGreen, true);
    // The button holds a checked reference, not a bare pointer, so a press does nothing if the
    // EndCard is gone.
    eng::Ref<EndCard> ref = end;
    AddButton(button, [ref] {
        if (ref) ref->Close();
    });
    AddText(Box(world, "label", &button->transform, {560.0f, 120.0f}, {}), "Play on", 60.0f,
            eng::Color::White());
    // This is the backdrop, not the card on it, so one SetActive shows or hides both, along with
    // the touch blocking.
    end->m_card = backdrop;
    backdrop->SetActive(false);
    return end;
}

// False without a Gamemanager, since the last level's id is then unknown. An entry left in
// m_allLocks is enough to make the game incomplete.
bool EndCard::GameComplete(const LevelData& level) {
    const Gamemanager* gm = Gamemanager::instance.get();
    return gm && level.关卡id >= gm->最大关id && level.m_allLocks.empty() &&
           level.KindsBelowTopGrade() == 0;
}

std::string EndCard::CountText(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right so that earlier positions stay valid: "1234567" becomes "1234,567" and
    // then "1,234,567". Stopping at 3 keeps "123" from getting a leading comma. The minus sign
    // goes on afterwards, so it is not counted as a digit.
    for (size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return n < 0 ? "-" + digits : digits;
}

bool EndCard::IsOpen() const {
    return m_card && m_card->activeSelf();
}

void EndCard::Close() {
    if (m_card) m_card->SetActive(false);
}

void EndCard::Open() {
    done_ = true;
    // Written on opening, not on closing, so leaving the game with the card still up also counts
    // as having seen it.
    world().Get<eng::KeyValueStore>().SetInt(kShownKey, 1);
    if (m_card) m_card->SetActive(true);
    Refresh();
}

void EndCard::Refresh() {
    const eng::World& w = world();
    if (m_played) m_played->text = DurationText(double(PlayStats::Played(w)));
    if (m_served) m_served->text = CountText(PlayStats::Served(w));
    if (m_earned) m_earned->text = SaveManager::NumDispose(PlayStats::Earned(w), 1);
}

void EndCard::Update() {
    // Must come before the done_ test: Open sets done_, so in the other order the totals would
    // stand still while the card is up.
    if (IsOpen()) {
        Refresh();
        return;
    }
    if (done_) return;
    const eng::KeyValueStore* store = world().Find<eng::KeyValueStore>();
    if (store && store->GetInt(kShownKey) == 1) {
        done_ = true;
        return;
    }
    LevelData* level = LevelData::Find(world());
    // Another level, or none, starts the frame count again, so each level gets its own time to
    // settle.
    if (level != level_.get()) {
        level_ = level;
        levelFrames_ = 0;
    }
    // The count goes up only while there is a level, and the third Update on it is the first to
    // judge it. Judged sooner, a list of locks not yet filled would look like one with nothing
    // left to open.
    if (!level || ++levelFrames_ < 3 || !GameComplete(*level)) return;
    Open();
}
