/*
 * Runs the upgrade, next-level and task panels of a manager that outlives the levels. Stations,
 * prices and grades come from the current LevelData and money from SaveManager; both are looked up
 * at use, so a missing one leaves a panel unchanged or a price unaffordable. Button handlers check
 * the conditions again before acting, since the tints are display only. Because the manager
 * survives a level change, ClearData must destroy the rows, stars and registered signs of the old
 * level before InitTaskData adds new ones.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/Info.h"
#include "game/flow/AwayEarnings.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/OneTaskData.h"
#include "game/platform/GameSounds.h"
#include "game/stations/ItemID.h"
#include "game/ui/DurationText.h"
#include "game/ui/InfoSign.h"
#include "game/ui/OneTask.h"
#include "game/wallet/SaveManager.h"

eng::Instance<UIManager> UIManager::instance;

namespace {

// The helpers below accept an unset or destroyed widget and do nothing, so a screen may lack some
// of them.
void Show(eng::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}
// Switches the widget's whole game object, children included, not just the component.
template <class W>
void Show(const eng::Ref<W>& widget, bool show) {
    if (W* w = widget.get()) w->gameObject().SetActive(show);
}
void SetText(const eng::Ref<eng::Text>& text, const std::string& s) {
    if (eng::Text* t = text.get()) t->text = s;
}
void Tint(const eng::Ref<eng::Image>& image, const eng::Color& c) {
    if (eng::Image* i = image.get()) i->color = c;
}

// Without a SaveManager the balance is 0, so anything with a positive price counts as too
// expensive.
eng::BigInt Wallet() {
    const SaveManager* wallet = SaveManager::instance.get();
    return wallet ? wallet->MyMoney() : eng::BigInt(0);
}

// The current level's model: the bound one while it lives, else the one in the scene now.
LevelData* Level(const eng::World& world, eng::Ref<LevelData>& bound) {
    // The result is written back to the caller's reference, so m_leveldata is bound anew after a
    // level change even if InitData has not run again.
    if (!bound) bound = LevelData::Find(world);
    return bound.get();
}

constexpr float kInfoFirstY = 340.0f;
constexpr float kInfoSpacing = 95.0f;

}  // namespace

// The world canvas is kept across loads together with the manager, so what hangs from either has
// to be removed by hand; ClearData does that.
void UIManager::Awake() {
    instance = this;
    world().DontDestroyOnLoad(&gameObject());
    if (m_worldCanvas) world().DontDestroyOnLoad(m_worldCanvas.get());
}

void UIManager::Start() {
    // InitData also hides the marker and the price and shows the button's label.
    InitData();
    // This must be read while the button still has its own colour. UpdateLevelPanelInfo tints the
    // same image, and a grey taken here would become the colour for affordable upgrades.
    if (eng::Image* btn = m_upgradeBtn.get()) m_orgcolor = btn->color;
}

void UIManager::InitData() {
    m_leveldata = LevelData::Find(world());
    Show(m_redDot.get(), false);
    Show(m_upgraedLevelNeedText, false);
    Show(m_upgraedLevelBtnText, true);
}

// Hides the panels without forgetting the chosen station, unlike ShowUpgradePanel(false). Update
// idles meanwhile because the panel is not active.
void UIManager::CloseUI() {
    for (const auto* panel : {&m_taskPanel, &m_upgradePanel, &m_nextlevelPanel}) {
        if (eng::GameObject* go = panel->get()) go->SetActive(false);
    }
}

// Entries may already be empty when their objects were destroyed elsewhere, hence the test on
// each. The lists are emptied as well, so that InitTaskData does not append to old rows.
void UIManager::ClearData() {
    for (size_t i = m_tasks.size(); i-- > 0;) {
        if (OneTask* row = m_tasks[i].get()) world().Destroy(&row->gameObject());
    }
    m_tasks.clear();
    for (size_t i = m_levelWillDestroy.size(); i-- > 0;) {
        if (eng::GameObject* go = m_levelWillDestroy[i].get()) go->world().Destroy(go);
    }
    m_levelWillDestroy.clear();
    for (size_t i = m_xing.size(); i-- > 0;) {
        if (eng::Image* star = m_xing[i].get()) world().Destroy(&star->gameObject());
    }
    m_xing.clear();
}

void UIManager::AddLevelObj(eng::GameObject* go) {
    // Signs of customers who have left are gone already; forget them so the list stays short.
    m_levelWillDestroy.erase(std::remove_if(m_levelWillDestroy.begin(), m_levelWillDestroy.end(),
                                            [](const eng::Ref<eng::GameObject>& o) { return !o; }),
                             m_levelWillDestroy.end());
    m_levelWillDestroy.push_back(go);
}

// ---- Upgrade panel ----

void UIManager::ShowUpgradePanel(bool isshow, ItemID* _item) {
    // The pop-ups are scaled to nothing, not destroyed: each UpdateShowInfo routine still waits to
    // destroy its own.
    if (!isshow) {
        Show(m_upgradePanel.get(), false);
        for (const auto& pop : m_infoObj) {
            if (pop) pop->transform.SetLocalScale(glm::vec3(0.0f));
        }
        m_upgradeTar.reset();
        m_curChoseItem.reset();
        return;
    }
    // Keeps Phone from closing the panel until Canhide runs, so the touch that opened it does not
    // also dismiss it.
    m_canhide = false;
    Show(m_upgradePanel.get(), true);
    // Stations of one m_type share the panel. If it is open over one and a second of the same type
    // is pressed, it stays over the first; another type, or no station, replaces the target.
    const ItemID* shown = m_curChoseItem.get();
    const bool sameKind =
        m_upgradeTar && shown && _item && (_item == shown || _item->m_type == shown->m_type);
    if (!sameKind) {
        m_upgradeTar = _item ? &_item->gameObject() : nullptr;
        m_curChoseItem = _item;
    }
    UpdateLevelPanelInfo();
    Invoke(&UIManager::Canhide, 1.0f);
}

void UIManager::Canhide() {
    m_canhide = true;
}

// Places the panel anew each frame, since both the camera and the target may move. Touches are
// handled here too, so they can close the panel only while it is visible and has a target.
void UIManager::Update() {
    eng::GameObject* panel = m_upgradePanel.get();
    const eng::GameObject* tar = m_upgradeTar.get();
    if (!tar || !panel || !panel->activeInHierarchy()) return;
    const eng::CameraSystem* cameras = world().Find<eng::CameraSystem>();
    if (const eng::Camera* camera = cameras ? cameras->mainCamera() : nullptr) {
        // The panel is first put at the raw projected point, because KeepOnScreen measures its
        // corners from there. The station's own height is projected separately, without
        // m_uiOffset, for the case where the panel hangs below it.
        const glm::vec3 p = camera->WorldToScreenPoint(tar->transform.position() + m_uiOffset);
        panel->transform.SetPosition({p.x, p.y, 0.0f});
        KeepOnScreen(*panel, camera->WorldToScreenPoint(tar->transform.position()).y);
    }
    Phone();
}

// Works out one shift from corners measured before any move, then applies it once. For corners
// from y 300 to 700 the first shift is 200, so the bottom edge lands on 500, the point the panel
// was centred on.
void UIManager::KeepOnScreen(eng::GameObject& panel, float stationY) const {
    const eng::Screen* screen = world().Find<eng::Screen>();
    const eng::RectTransform* rect = panel.GetComponent<eng::RectTransform>();
    if (!screen || !rect) return;
    const auto c = rect->GetWorldCorners();  // pixels: bottom-left, top-left, top-right, ...
    const float w = float(screen->width());
    const float h = float(screen->height());
    // Room kept free for the heads-up bar at the top, in pixels.
    const float bar = kHudHeight * panel.transform.lossyScale().y;
    // Centred on the point over the station, it is raised to stand on that point.
    glm::vec3 shift(0.0f, (c[1].y - c[0].y) * 0.5f, 0.0f);
    // Beside a station at the side it keeps a margin from the screen's edge.
    const float margin = kEdgeMargin * panel.transform.lossyScale().x;
    // With a margin of 20 and a left edge at -30 the shift is 50. The right edge is tested with
    // that shift included, so on a screen too narrow for both margins the right one wins.
    if (c[0].x < margin) shift.x = margin - c[0].x;
    if (c[2].x + shift.x > w - margin) shift.x = w - margin - c[2].x;
    // Over a station near the top the panel hangs below it instead.
    if (c[2].y + shift.y > h - bar)
        shift.y = stationY - kBelowGap * panel.transform.lossyScale().y - c[2].y;
    // Tested last, so the bottom edge stays on the screen even if that pushes the panel into the
    // room kept for the bar.
    if (c[0].y + shift.y < 0.0f) shift.y = -c[0].y;
    panel.transform.SetPosition(panel.transform.position() + shift);
}

// Looks at the first finger only, and only in the frame it lands, so a drag that began earlier
// does not close the panel.
void UIManager::Phone() {
    const eng::Input* input = world().Find<eng::Input>();
    if (!input || input->touchCount() == 0 || !m_canhide) return;
    const eng::Touch touch = input->GetTouch(0);
    if (touch.phase != eng::TouchPhase::Began) return;
    const eng::RectTransform* panelRect = m_panelRect.get();
    // A touch on the panel or its button returns early. Without a panel rectangle, any new touch
    // closes it.
    if (panelRect) {
        glm::vec2 local(0.0f);
        if (eng::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                *panelRect, touch.position, nullptr, local)) {
            if (panelRect->rect().Contains(local)) return;
            if (const eng::RectTransform* btn = m_btnRect.get(); btn && btn->rect().Contains(local))
                return;
        }
    }
    ShowUpgradePanel(false, nullptr);
    m_canhide = false;
}

// Each threshold belongs to the higher step: grade 24 lights one star and grade 25 lights two.
int UIManager::LitStars(int grade) {
    if (grade < 10) return 0;
    if (grade < 25) return 1;
    if (grade < 50) return 2;
    if (grade < 75) return 3;
    if (grade < 100) return 4;
    return 5;
}

// Progress from the last threshold to the next, from 0 to 1. Grade 17 gives 7/15; grade 60 has
// three stars lit, so its band starts at 25 * 2 = 50 and it gives 10/25 = 0.4. When the level's
// stars are all lit, the bar is full.
float UIManager::StarFill(int grade, int stars) {
    const int lit = LitStars(grade);
    if (lit >= stars) return 1.0f;
    const float g = float(grade);
    if (grade < 10) return g / 10.0f;
    if (grade < 25) return (g - 10.0f) / 15.0f;
    // Grades 25, 50 and 75 each start a band of 25.
    if (grade < 100) return (g - float(25 * (lit - 1))) / 25.0f;
    // Reached only when the level has more than five stars, since five are lit from grade 100 on.
    // Grade 120 gives 20/50 = 0.4.
    if (grade < 150) return (g - 100.0f) / 50.0f;
    return 1.0f;
}

// Without a chosen station or a level the panel keeps its previous contents.
void UIManager::UpdateLevelPanelInfo() {
    const ItemID* item = m_curChoseItem.get();
    LevelData* level = Level(world(), m_leveldata);
    if (!item || !level) return;
    const int G = int(level->GetInfo2(item, Info::m_level));
    const eng::BigInt I = level->GetInfo(item, Info::m_income);
    const int T = int(level->GetInfo2(item, Info::m_time));
    const eng::BigInt P = level->GetInfo(item, Info::m_upgradeNeedNum);
    SetText(m_levelText, "Level " + std::to_string(G));
    SetText(m_profitNum, SaveManager::NumDispose(I, 1));
    SetText(m_needTime, std::to_string(T) + "s");
    SetText(m_needMoney, SaveManager::NumDispose(P, 1));
    Tint(m_upgradeBtn, P <= Wallet() ? m_orgcolor : kDisabled);
    // Comes after the normal price and tint because it overrides both: at the top grade the button
    // is grey whatever the wallet holds.
    if (level->CheckIfMax(item)) {
        Tint(m_upgradeBtn, kDisabled);
        SetText(m_needMoney, "Max");
    }
    UpdatePreview(item, *level, P);
    const int lit = LitStars(G);
    // The star count is the number of images InitXing made for this level. With none, StarFill
    // returns 1 and the bar is full.
    if (eng::Image* fill = m_rateImg.get()) fill->SetFillAmount(StarFill(G, int(m_xing.size())));
    ShowXing(lit);
}

// One crate and two kinds with a top grade of 25 give "Still to do: 1 crate closed, 2 machine
// kinds below level 25". A zero count drops its part, and two zeros give an empty text.
std::string UIManager::LeftText(int closedCrates, int kindsBelowTop, int topGrade) {
    std::string text;
    if (closedCrates > 0)
        text =
            std::to_string(closedCrates) + (closedCrates == 1 ? " crate" : " crates") + " closed";
    if (kindsBelowTop > 0) {
        if (!text.empty()) text += ", ";
        text += std::to_string(kindsBelowTop) +
                (kindsBelowTop == 1 ? " machine kind" : " machine kinds") + " below level " +
                std::to_string(topGrade);
    }
    return text.empty() ? "" : "Still to do: " + text;
}

std::string UIManager::NextIncomeText(const eng::BigInt& now, const eng::BigInt& next,
                                      bool milestone) {
    std::string text = "\u2192 " + SaveManager::NumDispose(next, 1);
    // The short form of a big income hides a rise of a few per cent ("7K" both): say the rise.
    if (SaveManager::NumDispose(now, 1) == SaveManager::NumDispose(next, 1) && now > 0) {
        // A rise from 7000 to 7200 is 2.86 per cent and shows as +3%. The minimum of 1 keeps a
        // tiny rise from reading as +0%, and the test for now > 0 above prevents a division by
        // zero.
        const double rise = (next - now).ToDouble() / now.ToDouble();
        text = "\u2192 +" + std::to_string(std::max(1L, std::lround(rise * 100.0))) + "%";
    }
    return milestone ? text + "  x2" : text;
}

// Shows what the next grade brings and how long the shop needs to earn the missing money. Both
// texts are cleared at the top grade, and the waiting time also once the price is covered.
void UIManager::UpdatePreview(const ItemID* item, LevelData& level, const eng::BigInt& price) {
    if (level.CheckIfMax(item)) {
        SetText(m_nextIncome, "");
        SetText(m_affordIn, "");
        return;
    }
    // The doubling is asked for the grade the purchase would reach, not the present one.
    const int next = int(level.GetInfo2(item, Info::m_level)) + 1;
    SetText(m_nextIncome,
            NextIncomeText(level.GetInfo(item, Info::m_income), level.NextGradeIncome(item),
                           LevelData::DoublesIncomeAt(next)));
    const eng::BigInt wallet = Wallet();
    if (price <= wallet) {
        SetText(m_affordIn, "");
        return;
    }
    const AwayEarnings::Shop shop = AwayEarnings::ShopOf(world());
    const std::string layout = AwayEarnings::Layout(shop);
    // The crop rate is worked out again only when the shop's layout text differs from the last
    // one. The money rate is computed on every call from the stored crop rate.
    if (layout != paceLayout_) {
        paceLayout_ = layout;
        paceCrops_ = AwayEarnings::CropsPerSecond(shop);
    }
    const double pace = AwayEarnings::MoneyPerSecond(shop, paceCrops_);
    // Missing 1500 at 40 a second takes 37.5 seconds, rounded up to 38 so the time shown is not
    // too short.
    const double short_ = (price - wallet).ToDouble();
    // A shop that earns nothing (no doctor yet) never gets there: no time is promised.
    SetText(m_affordIn, pace > 0.0 ? "in " + DurationText(std::ceil(short_ / pace)) : "");
}

void UIManager::OnUpgradeBtn() {
    ItemID* item = m_curChoseItem.get();
    LevelData* level = Level(world(), m_leveldata);
    if (item && level) {
        // The price is read before the upgrade, because the grade it depends on changes there.
        // Money and top grade are both checked here, so a press on a grey button buys nothing and
        // merely refreshes the panel.
        const eng::BigInt P = level->GetInfo(item, Info::m_upgradeNeedNum);
        if (P <= Wallet() && !level->CheckIfMax(item)) {
            if (SaveManager* wallet = SaveManager::instance.get()) wallet->UpdateMoney(-P);
            level->UpGradeItem(item);
            GameSounds::Play(world(), GameSounds::kUpgrade);
        }
    }
    UpdateLevelPanelInfo();
}

// Tells a caller that repeats the purchase whether this one went through. It compares grades
// because OnUpgradeBtn returns nothing; false means no station, no level or no grade gained.
bool UIManager::RepeatUpgrade() {
    ItemID* item = m_curChoseItem.get();
    LevelData* level = Level(world(), m_leveldata);
    if (!item || !level) return false;
    const float before = level->GetInfo2(item, Info::m_level);
    OnUpgradeBtn();
    // The panel may have moved to another kind meanwhile; only this kind's grade counts.
    return level->GetInfo2(item, Info::m_level) > before;
}

// Removes its own old stars first, so it can run again without doubling them.
void UIManager::InitXing() {
    for (size_t i = m_xing.size(); i-- > 0;) {
        if (eng::Image* star = m_xing[i].get()) world().Destroy(&star->gameObject());
    }
    m_xing.clear();
    const Gamemanager* gm = Gamemanager::instance.get();
    const LevelData* level = Level(world(), m_leveldata);
    // A game without a star template shows no stars.
    if (!gm || !level || gm->m_xingPre.empty()) return;
    const int L = level->关卡id;
    // The star count comes from a list indexed by the level's id; an id outside the list gives no
    // stars.
    const int n = L >= 0 && size_t(L) < gm->星级.size() ? gm->星级[size_t(L)] : 0;
    for (int i = 0; i < n; ++i) {
        eng::GameObject* star = world().Instantiate(gm->m_xingPre);
        if (!star) return;
        // The template's scale is noted before the star gets its parent and set again afterwards,
        // so the star keeps its local scale.
        const glm::vec3 scale = star->transform.localScale();
        eng::Image* image = star->GetComponent<eng::Image>();
        if (image) {
            image->color = m_gray;
            m_xing.push_back(image);
        }
        if (m_xingContent) star->transform.SetParent(&m_xingContent->transform, false);
        star->transform.SetLocalScale(scale);
    }
}

void UIManager::ShowXing(int num) {
    for (size_t i = 0; i < m_xing.size(); ++i) Tint(m_xing[i], int(i) < num ? m_purple : m_gray);
}

// Takes the text by value: the routine pauses before using it, when a caller's string could be
// gone. If other pop-ups are listed it waits 0.4 seconds, which spaces them out.
eng::Routine UIManager::UpdateShowInfo(std::string str) {
    if (!m_infoObj.empty()) co_await eng::Wait{0.4f};
    eng::GameObject* panel = m_upgradePanel.get();
    eng::GameObject* pop = world().Instantiate(m_infoPrefab, panel ? &panel->transform : nullptr);
    if (!pop) co_return;
    // The pop-up may be destroyed during the two-second wait below. The reference then turns
    // empty, where a plain pointer would dangle.
    eng::Ref<eng::GameObject> mine = pop;
    if (eng::Transform* child = pop->transform.GetChild(2)) {
        if (eng::Text* text = child->gameObject().GetComponent<eng::Text>()) text->text = str;
    }
    pop->transform.SetLocalPosition({0.0f, kInfoFirstY, 0.0f});
    pop->transform.SetLocalScale(glm::vec3(0.0f));
    world().Get<eng::Tweens>().Scale(*pop, glm::vec3(1.0f), 0.2f);
    m_infoObj.push_back(pop);
    if (InfoSign* sign = pop->GetComponent<InfoSign>()) sign->InitData(1.4f, 100.0f);
    const size_t n = m_infoObj.size();
    // Makes room for the newest at the bottom. With three listed, the least heights are 530, 435
    // and 340 from oldest to newest. A pop-up already higher stays put, so none is pulled down.
    for (size_t i = 0; i < n; ++i) {
        eng::GameObject* other = m_infoObj[i].get();
        if (!other) continue;
        const float least = float(n - 1 - i) * kInfoSpacing + kInfoFirstY;
        if (other->transform.localPosition().y < least)
            other->transform.SetLocalPosition({0.0f, least, 0.0f});
    }
    co_await eng::Wait{2.0f};
    // Finished and vanished pop-ups leave the list together, so they no longer count in the
    // spacing of later ones.
    m_infoObj.erase(
        std::remove_if(m_infoObj.begin(), m_infoObj.end(),
                       [&mine](const eng::Ref<eng::GameObject>& o) { return !o || o == mine; }),
        m_infoObj.end());
    // Shrunk to nothing by now.
    if (mine) world().Destroy(mine.get());
}

// ---- Next-level panel ----

void UIManager::CheckIFNextRed() {
    // The marker shows when every station is at its top and the wallet covers the price, the same
    // two conditions OnUpdateNextLevel checks.
    const LevelData* level = Level(world(), m_leveldata);
    Show(m_redDot.get(), level && level->CheckIfAllMax() && level->GetMaxNeedNum() <= Wallet());
}

void UIManager::UpdateNextPanel() {
    const LevelData* level = Level(world(), m_leveldata);
    const Gamemanager* gm = Gamemanager::instance.get();
    if (!level || !gm) return;
    const int L = level->关卡id;
    const eng::BigInt Q = level->GetMaxNeedNum();
    const bool allMax = level->CheckIfAllMax();
    // Reads a list by level id and gives an empty default for an id outside it, so a short list
    // leaves a blank icon or a 0.
    auto at = [](const auto& list, int i) {
        using T = std::decay_t<decltype(list[0])>;
        return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : T{};
    };
    SetText(m_nextLevelSgin,
            "Upgrade all stations to level " + std::to_string(at(gm->机器最高等级, L)) + " first!");
    SetText(m_nextLevelLeft, LeftText(int(level->m_allLocks.size()), level->KindsBelowTopGrade(),
                                      at(gm->机器最高等级, L)));
    if (eng::Image* now = m_nowLevel.get()) now->icon = at(gm->m_hospitalUpgrade, L);
    eng::Image* next = m_nextLevel.get();
    // Players count clinics from 1.
    SetText(m_nowText, "Clinic " + std::to_string(L + 1));
    // Level id 2 reads "Clinic 3" now and "Clinic 4" next. The cap at 5 stops the next number at
    // 7; for id 6 the branch below replaces the text.
    SetText(m_nextText, "Clinic " + std::to_string(std::min(L, 5) + 2));
    if (L < 6) {
        if (next) next->icon = at(gm->m_hospitalUpgrade, L + 1);
        Show(m_upgraedLevelBtnText, true);
        SetText(m_upgraedLevelBtnText, "Upgrade");
        // The label gives way to the price only when every station is at its top; until then the
        // button reads "Upgrade".
        if (allMax) {
            Show(m_upgraedLevelBtnText, false);
            Show(m_upgraedLevelNeedText, true);
            SetText(m_upgraedLevelNeedText, SaveManager::NumDispose(Q, 1));
        }
    } else {
        if (next) next->icon = at(gm->m_hospitalUpgrade, L);
        SetText(m_nextText, "Clinic " + std::to_string(L + 1));
        Show(m_upgraedLevelNeedText, false);
        Show(m_upgraedLevelBtnText, true);
        SetText(m_upgraedLevelBtnText, "Max");
    }
    Tint(m_upgraedLevelBtn, allMax && Q <= Wallet() ? m_orgcolor : m_gray);
}

void UIManager::OnUpdateNextLevel() {
    const LevelData* level = Level(world(), m_leveldata);
    // There is nothing after the last level: the button reads "Max" and does nothing.
    if (!level || level->关卡id >= 6) return;
    // Checks the conditions itself, whatever the button's tint. No money is taken here; the rest
    // is left to LoadNextLevel.
    if (!level->CheckIfAllMax() || level->GetMaxNeedNum() > Wallet()) return;
    if (Gamemanager* gm = Gamemanager::instance.get()) gm->LoadNextLevel();
}

// ---- Task panel ----

std::string UIManager::GetStringBy(数据单位 _danwai) {
    // Turns a unit into zeros to append to a price, three per step: unit 2 gives "000000", so "15"
    // becomes 15000000. Values outside 1 to 12 add nothing.
    const int v = int(_danwai);
    if (v < 1 || v > 12) return "";
    return std::string(size_t(3 * v), '0');
}

// Appends rows without emptying m_tasks first, so ClearData has to come before a second call. The
// loop stops at the stated task count or the end of the list, whichever is first.
void UIManager::InitTaskData() {
    const LevelData* level = Level(world(), m_leveldata);
    const Gamemanager* gm = Gamemanager::instance.get();
    if (level && gm && !gm->m_onetaskPrefab.empty()) {
        const TaskData& tasks = level->m_taskData;
        for (int i = 0; i < tasks.m_tasknum && size_t(i) < tasks.m_task.size(); ++i) {
            const OneTaskData& record = tasks.m_task[size_t(i)];
            eng::GameObject* go = world().Instantiate(
                gm->m_onetaskPrefab, m_taskcontent ? &m_taskcontent->transform : nullptr);
            OneTask* row = go ? go->GetComponent<OneTask>() : nullptr;
            // A template without a OneTask would fail for the remaining records too, so the stray
            // object is removed and the loop ends.
            if (!row) {
                if (go) world().Destroy(go);
                break;
            }
            go->transform.SetLocalScale(glm::vec3(1.0f));
            // The price is joined as text and then parsed, which allows numbers beyond the
            // built-in types. Text that does not parse becomes a price of 0.
            const eng::BigInt price =
                eng::BigInt::Parse(record.m_needmoneynum + GetStringBy(record.单位))
                    .value_or(eng::BigInt(0));
            row->InitData(record.m_taskType, record.m_taskName, record.m_taskState, price,
                          record.m_taskid, record.m_awardNum, record);
            m_tasks.push_back(row);
        }
        // CheckIfFinish can take rows out of m_tasks while this loop runs. Going backwards and
        // testing the index again keeps it within the shortened list.
        for (size_t i = m_tasks.size(); i-- > 0;) {
            if (i < m_tasks.size() && m_tasks[i]) m_tasks[i]->CheckIfFinish();
        }
    }
    InitXing();
    // Runs after the finished rows have left, so the button numbers and the marker match what
    // remains.
    UpdateTaskStatus();
}

// Applies the reward, then removes the row with this id. The loop must end right after RemoveTask,
// which erases from the list being walked.
void UIManager::OnTaskBtn(const OneTaskData& taskData, int taskid) {
    if (LevelData* level = Level(world(), m_leveldata)) level->TaskUpgrade(taskData);
    for (const auto& row : m_tasks) {
        if (row && row->m_taskid == taskid) {
            RemoveTask(row.get());
            break;
        }
    }
    UpdateTaskStatus();
}

// The row leaves the list at once but its object lives on for the half-second slide, so
// UpdateTaskStatus no longer numbers or counts it. A row not in the list is ignored, so a second
// call does nothing.
void UIManager::RemoveTask(OneTask* _task) {
    auto it = std::find(m_tasks.begin(), m_tasks.end(), _task);
    if (!_task || it == m_tasks.end()) return;
    m_tasks.erase(it);
    // Its button leaves the numbering of the listed rows.
    if (eng::Button* b = _task->m_btn.get()) b->gameObject().name = "task-done";
    eng::GameObject& go = _task->gameObject();
    eng::Tweens& tweens = world().Get<eng::Tweens>();
    tweens.Move(go, go.transform.position() + glm::vec3(1000.0f, 0.0f, 0.0f), 0.5f);
    tweens.Scale(go, glm::vec3(0.0f), 0.5f);
    // The delay equals the length of both tweens; a shorter one would cut the animation off.
    world().Destroy(&go, 0.5f);
}

void UIManager::UpdateTaskStatus() {
    bool any = false;
    int listed = 0;
    for (const auto& row : m_tasks) {
        if (!row) continue;
        // CheckIfCan also tints the row's button, so it is called for each row and the loop does
        // not stop at the first affordable one.
        if (row->CheckIfCan()) any = true;
        // The buy buttons are named by their place in the list: task-0, task-1, ...
        if (eng::Button* b = row->m_btn.get())
            b->gameObject().name = "task-" + std::to_string(listed);
        ++listed;
    }
    Show(m_redDotTask.get(), any);
}
