/*
 * Builds the game's interface objects in code: two round controls at the top of the screen, the
 * upgrade, next-level and task panels, and templates for a task row and a star. The builders keep
 * no state of their own; each stores the panels, texts and images it makes in fields of UIManager
 * or OneTask, through which they are reached later. Touches run the other way: button callbacks
 * hold a Ref to the manager or row, test it, then call its methods. Panels start hidden, and the
 * bar's callbacks look them up when clicked. Positions given as `at` are offsets from the parent's
 * centre, y upward.
 */
#include "game/ui/UIPanels.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/ui/HoldRepeat.h"
#include "game/ui/OneTask.h"
#include "game/ui/UIManager.h"

namespace {

using eng::widgets::AddButton;
using eng::widgets::AddImage;
using eng::widgets::AddText;
using eng::widgets::Rect;

// The palette shared by the builders. Ink is for titles and values, soft ink for hints and
// secondary lines, green for the action buttons and the next income, red for the close control and
// the markers.
const eng::Color kCard{1.0f, 0.98f, 0.94f, 0.98f};
const eng::Color kInk{0.22f, 0.25f, 0.32f, 1.0f};
const eng::Color kSoftInk{0.34f, 0.37f, 0.44f, 1.0f};
// Deep enough that white text on it reads at 4.5:1.
const eng::Color kGreen{0.09f, 0.47f, 0.22f, 1.0f};
const eng::Color kBlue{0.3f, 0.55f, 0.92f, 1.0f};
const eng::Color kRed{0.93f, 0.25f, 0.22f, 1.0f};
const eng::Color kGold{1.0f, 0.76f, 0.2f, 1.0f};
const eng::Color kPurple{0.6f, 0.35f, 0.95f, 1.0f};
// As a picture's colour, white serves as the neutral tint, so icons such as the star keep their
// own colours.
const eng::Color kWhite = eng::Color::White();

// A button named `name`: a rounded picture that takes touches, calling fn when clicked.
eng::Button* Btn(eng::World& w, const std::string& name, eng::Transform* parent, glm::vec2 size,
                 glm::vec2 at, const eng::Color& c, const std::string& shape,
                 std::function<void()> fn) {
    // Picture and button go on the same object, so ImageOf can later find the picture from the
    // button and the picture's rectangle is what a finger hits.
    eng::GameObject* o = Rect(w, name, parent, {.size = size, .at = at});
    AddImage(o, shape, c, true);
    return AddButton(o, std::move(fn));
}

// An invisible rectangle under a button's object that takes touches for it: a target bigger
// than the picture, for a thumb.
void HitArea(eng::World& w, eng::Button* b, glm::vec2 size, glm::vec2 at = {0.0f, 0.0f}) {
    AddImage(Rect(w, "hit", &b->transform(), {.size = size, .at = at}), "",
             {1.0f, 1.0f, 1.0f, 0.0f}, true);
}

// The object must already carry an Image, since the result is dereferenced without a test. Both
// ways of making a button here, Btn and the hold button of the upgrade panel, add the picture
// first.
eng::Image& ImageOf(eng::Button* b) {
    return *b->gameObject().GetComponent<eng::Image>();
}

// A dimmed full-screen backdrop that keeps touches from the scene, with a card in the middle.
eng::GameObject* Modal(eng::World& w, const std::string& name, eng::Transform& screen,
                       glm::vec2 cardSize, eng::GameObject** card) {
    // The root is set up by hand instead of through Rect because it has to stretch with the screen
    // rather than have a fixed size.
    eng::GameObject* root = w.CreateObject(name, &screen);
    auto* rt = root->AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta make the rectangle exactly as large as its
    // parent, whatever the resolution.
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    AddImage(root, "", {0.1f, 0.12f, 0.18f, 0.45f}, true);
    *card = Rect(w, name + "Card", &root->transform, {.size = cardSize, .at = {0.0f, -40.0f}});
    // The card takes touches too, so a tap on its empty parts stops there. It is a child of the
    // root, so switching the root off hides backdrop and card together.
    AddImage(*card, "panel", kCard, true);
    return root;
}

// The close control at the card's top-right corner.
void CloseButton(eng::World& w, eng::GameObject* card, glm::vec2 cardSize, eng::GameObject* panel) {
    // The callback outlives this call, so it holds a Ref and tests it before use. For a modal the
    // panel passed in is the root, not the card, or the backdrop would stay behind and go on
    // blocking the scene.
    eng::Ref<eng::GameObject> target = panel;
    // The centre sits 80 in from both edges of the corner. On the 960 by 1040 card that is (400,
    // 440), so the 160 wide touch area below spans x 320 to 480 and ends exactly at the card's
    // edge.
    eng::Button* b =
        Btn(w, "close", &card->transform, {130.0f, 130.0f},
            {cardSize.x * 0.5f - 80.0f, cardSize.y * 0.5f - 80.0f}, kRed, "circle", [target] {
                if (target) target->SetActive(false);
            });
    AddImage(Rect(w, "icon", &b->transform(), {.size = {70.0f, 70.0f}}), "cross", kWhite);
    HitArea(w, b, {160.0f, 160.0f});
}

// A round control on the heads-up bar, as tall as the balances, with its label below and its
// red marker at the top right. It takes touches from the screen's top edge down to the bottom
// of its label, hitWidth wide (as wide as the gap between its neighbours allows).
eng::GameObject* HudControl(eng::World& w, const std::string& name, eng::Transform& screen,
                            float anchorX, float x, float hitWidth, const std::string& icon,
                            const std::string& label, std::function<void()> fn) {
    eng::GameObject* slot = w.CreateObject(name + "-slot", &screen);
    auto* rt = slot->AddComponent<eng::RectTransform>();
    // Both anchors are the same point on the top edge, so the control keeps its distance from the
    // top on any screen height; anchorX picks the side: 0 is the left edge, 0.5 the middle.
    rt->anchorMin = rt->anchorMax = {anchorX, 1.0f};
    rt->sizeDelta = {120.0f, 170.0f};
    rt->SetAnchoredPosition({x, -130.0f});
    eng::Button* b = Btn(w, name, &slot->transform, {112.0f, 112.0f}, {0.0f, 20.0f}, kWhite,
                         "circle", std::move(fn));
    AddImage(Rect(w, "icon", &b->transform(), {.size = {72.0f, 72.0f}}), icon, kWhite);
    // The button's centre is 110 below the top edge; the label ends 215 below it.
    HitArea(w, b, {hitWidth, 214.0f}, {0.0f, -3.0f});
    eng::GameObject* pill =
        Rect(w, "labelBack", &slot->transform, {.size = {136.0f, 50.0f}, .at = {0.0f, -64.0f}});
    AddImage(pill, "rounded", kWhite);
    AddText(Rect(w, "label", &pill->transform, {.size = {136.0f, 48.0f}}), label, 36.0f, kInk);
    // The marker hangs on the button, so it moves and hides with it. It is returned rather than
    // the slot because it is the one part the manager switches on and off later.
    eng::GameObject* dot =
        Rect(w, name + "-marker", &b->transform(), {.size = {40.0f, 40.0f}, .at = {40.0f, 40.0f}});
    AddImage(dot, "circle", kRed);
    dot->SetActive(false);
    return dot;
}

// Fills the manager's upgrade panel fields. The texts start empty and the star row has no stars
// yet; the panel only supplies the places for them.
void BuildUpgradePanel(eng::World& w, UIManager& ui, eng::Transform& screen) {
    const glm::vec2 size{920.0f, 620.0f};
    // The pop-ups start at 340 above the centre, just over the top edge, and rise from there.
    eng::GameObject* panel = Rect(w, "UpgradePanel", &screen, {.size = size});
    AddImage(panel, "panel", kCard, true);
    ui.m_upgradePanel = panel;
    // The same object is kept twice, as a GameObject for showing and moving the panel and as a
    // rectangle for the test of taps outside it.
    ui.m_panelRect = panel->GetComponent<eng::RectTransform>();
    eng::Transform* p = &panel->transform;
    ui.m_levelText = AddText(Rect(w, "grade", p, {.size = {800.0f, 80.0f}, .at = {0.0f, 240.0f}}),
                             "", 64.0f, kInk);
    eng::GameObject* stars = Rect(w, "stars", p, {.size = {700.0f, 90.0f}, .at = {0.0f, 155.0f}});
    // The layout group spaces and centres the stars, so they can be added to this parent without
    // positions of their own, however many there are.
    auto* row = stars->AddComponent<eng::LayoutGroup>();
    row->direction = eng::LayoutGroup::Direction::Horizontal;
    row->spacing = 18.0f;
    row->childAlignment = eng::Alignment::MiddleCenter;
    ui.m_xingContent = stars;
    AddImage(Rect(w, "progress", p, {.size = {720.0f, 40.0f}, .at = {0.0f, 85.0f}}), "rounded",
             {0.86f, 0.84f, 0.9f, 1.0f});
    // The fill is 12 smaller than its track in both directions (708 by 28 in 720 by 40), which
    // leaves a rim of 6 all round.
    eng::Image* fill =
        AddImage(Rect(w, "progressFill", p, {.size = {708.0f, 28.0f}, .at = {0.0f, 85.0f}}),
                 "rounded", kPurple);
    // Horizontal filling shows a part of the picture instead of resizing it, so progress is set
    // through the fill amount alone, from 0 for empty to 1 for full.
    fill->fillMethod = eng::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0.0f);
    ui.m_rateImg = fill;
    AddImage(Rect(w, "incomeIcon", p, {.size = {80.0f, 80.0f}, .at = {-370.0f, -15.0f}}), "coin",
             kGold);
    ui.m_profitNum =
        AddText(Rect(w, "income", p, {.size = {180.0f, 80.0f}, .at = {-230.0f, -15.0f}}), "", 56.0f,
                kInk, eng::Alignment::MiddleLeft);
    // The row is packed tightly: the income ends at x -140 where this text begins, and this text
    // ends at 180, just before the clock's left edge at 190. Widening one of them means moving its
    // neighbours.
    ui.m_nextIncome =
        AddText(Rect(w, "income-next", p, {.size = {320.0f, 80.0f}, .at = {20.0f, -15.0f}}), "",
                44.0f, kGreen, eng::Alignment::MiddleLeft);
    AddImage(Rect(w, "timeIcon", p, {.size = {80.0f, 80.0f}, .at = {230.0f, -15.0f}}), "clock",
             kBlue);
    ui.m_needTime = AddText(Rect(w, "time", p, {.size = {160.0f, 80.0f}, .at = {360.0f, -15.0f}}),
                            "", 56.0f, kInk, eng::Alignment::MiddleLeft);
    AddText(Rect(w, "hint", p, {.size = {620.0f, 50.0f}, .at = {-110.0f, -85.0f}}),
            "income per service \u2192 next grade", 36.0f, kSoftInk);
    AddText(Rect(w, "hint-time", p, {.size = {220.0f, 50.0f}, .at = {330.0f, -85.0f}}),
            "service time", 36.0f, kSoftInk);
    eng::Ref<UIManager> ref = &ui;
    // Held, it buys grade after grade; a hold that bought does not buy again as it lifts.
    eng::GameObject* holdObject =
        Rect(w, "upgrade", p, {.size = {760.0f, 160.0f}, .at = {0.0f, -200.0f}});
    // Keep this the same green as the next-level button: the manager takes the enabled colour of
    // both buttons from this one.
    AddImage(holdObject, "rounded", kGreen, true);
    eng::Ref<HoldRepeat> hold = holdObject->AddComponent<HoldRepeat>();
    // The result tells HoldRepeat whether a grade was bought. A manager that has gone counts as no
    // purchase.
    hold->repeat = [ref] { return ref && ref->RepeatUpgrade(); };
    eng::Button* b = holdObject->AddComponent<eng::Button>();
    // A lift after a hold that bought is refused by TakeClick, while a plain tap passes. Without
    // the HoldRepeat each click counts, so the button still works on its own.
    b->onClick.AddListener([ref, hold] {
        if (ref && (!hold || hold->TakeClick())) ref->OnUpgradeBtn();
    });
    AddText(Rect(w, "label", &b->transform(), {.size = {320.0f, 100.0f}, .at = {-190.0f, 0.0f}}),
            "Upgrade", 56.0f, kWhite);
    AddImage(Rect(w, "coin", &b->transform(), {.size = {80.0f, 80.0f}, .at = {40.0f, 0.0f}}),
             "coin", kGold);
    ui.m_needMoney =
        AddText(Rect(w, "price", &b->transform(), {.size = {280.0f, 100.0f}, .at = {220.0f, 0.0f}}),
                "", 60.0f, kWhite, eng::Alignment::MiddleLeft);
    // This line lies inside the button, under the price: centred 58 below the middle and 40 tall,
    // it ends at 78, just within the button's half height of 80.
    ui.m_affordIn = AddText(
        Rect(w, "afford-in", &b->transform(), {.size = {700.0f, 40.0f}, .at = {0.0f, -58.0f}}), "",
        36.0f, kWhite);
    ui.m_upgradeBtn = &ImageOf(b);
    ui.m_btnRect = b->gameObject().GetComponent<eng::RectTransform>();
    // The panel's hover point lies 1.2 world units along y from the station; this is world space,
    // unlike the canvas units used elsewhere here.
    ui.m_uiOffset = {0.0f, 1.2f, 0.0f};
    panel->SetActive(false);
}

// Fills the manager's next-level fields. The current level is on the left and the next on the
// right, mirrored about the centre at x -240 and 240; the hearts are only the starting pictures.
void BuildNextLevelPanel(eng::World& w, UIManager& ui, eng::Transform& screen) {
    const glm::vec2 size{960.0f, 1040.0f};
    eng::GameObject* card = nullptr;
    eng::GameObject* panel = Modal(w, "NextLevelPanel", screen, size, &card);
    ui.m_nextlevelPanel = panel;
    eng::Transform* c = &card->transform;
    AddText(Rect(w, "title", c, {.size = {700.0f, 100.0f}, .at = {0.0f, 420.0f}}), "Next level",
            70.0f, kInk);
    CloseButton(w, card, size, panel);
    ui.m_nowLevel = AddImage(Rect(w, "now", c, {.size = {300.0f, 300.0f}, .at = {-240.0f, 150.0f}}),
                             "heart", kWhite);
    ui.m_nextLevel = AddImage(
        Rect(w, "next", c, {.size = {300.0f, 300.0f}, .at = {240.0f, 150.0f}}), "heart", kWhite);
    ui.m_nowText = AddText(
        Rect(w, "nowName", c, {.size = {400.0f, 70.0f}, .at = {-240.0f, -40.0f}}), "", 46.0f, kInk);
    ui.m_nextText = AddText(
        Rect(w, "nextName", c, {.size = {400.0f, 70.0f}, .at = {240.0f, -40.0f}}), "", 46.0f, kInk);
    AddText(Rect(w, "arrow", c, {.size = {120.0f, 120.0f}, .at = {0.0f, 150.0f}}), ">", 90.0f,
            kSoftInk);
    ui.m_nextLevelSgin = AddText(
        Rect(w, "hint", c, {.size = {900.0f, 70.0f}, .at = {0.0f, -120.0f}}), "", 42.0f, kInk);
    ui.m_nextLevelLeft =
        AddText(Rect(w, "next-level-left", c, {.size = {900.0f, 60.0f}, .at = {0.0f, -195.0f}}), "",
                36.0f, kSoftInk);
    eng::Ref<UIManager> ref = &ui;
    eng::Button* b =
        Btn(w, "next-level", c, {680.0f, 170.0f}, {0.0f, -330.0f}, kGreen, "rounded", [ref] {
            if (ref) ref->OnUpdateNextLevel();
        });
    // The picture is kept apart from the button so that it can be tinted when the button cannot be
    // used.
    ui.m_upgraedLevelBtn = &ImageOf(b);
    ui.m_upgraedLevelBtnText = AddText(
        Rect(w, "label", &b->transform(), {.size = {640.0f, 120.0f}}), "Upgrade", 64.0f, kWhite);
    // The price, shown in place of the label, with its coin (a child, shown and hidden with it).
    ui.m_upgraedLevelNeedText =
        AddText(Rect(w, "price", &b->transform(), {.size = {400.0f, 120.0f}, .at = {150.0f, 0.0f}}),
                "", 64.0f, kWhite, eng::Alignment::MiddleLeft);
    // The offset counts from the centre of the price text, not of the button: 150 - 260 puts the
    // coin at -110 on the button. Its right edge is then at -67, clear of the text's left edge at
    // -50.
    AddImage(Rect(w, "coin", &ui.m_upgraedLevelNeedText->transform(),
                  {.size = {86.0f, 86.0f}, .at = {-260.0f, 0.0f}}),
             "coin", kGold);
    panel->SetActive(false);
}

// The task panel: a list of rows that a finger drags up and down, clipped to the list's area.
// The list shows six rows and the top of a seventh, so a longer list shows that it goes on.
void BuildTaskPanel(eng::World& w, UIManager& ui, eng::Transform& screen) {
    const glm::vec2 size{1010.0f, 1600.0f};
    // The height sets how many rows show: each takes 200 plus 18 of spacing, so six take 1308 of
    // the 1400 and 92 remain for the top of the seventh. Change it together with the row size in
    // BuildTaskRow and the spacing below.
    const glm::vec2 listSize{960.0f, 1400.0f};
    eng::GameObject* card = nullptr;
    eng::GameObject* panel = Modal(w, "TaskPanel", screen, size, &card);
    ui.m_taskPanel = panel;
    AddText(Rect(w, "title", &card->transform, {.size = {700.0f, 100.0f}, .at = {0.0f, 710.0f}}),
            "Tasks", 70.0f, kInk);
    CloseButton(w, card, size, panel);
    eng::GameObject* list =
        Rect(w, "list", &card->transform, {.size = listSize, .at = {0.0f, -60.0f}});
    AddImage(list, "", {1.0f, 1.0f, 1.0f, 0.0f}, true);  // catches drags between the rows
    list->AddComponent<eng::RectMask>();
    auto* scroll = list->AddComponent<eng::ScrollRect>();
    // The rows' parent is a child of the clipped list, so scrolling moves this object while the
    // mask stays still. BuildHud relies on this nesting when it goes from the rows up to the
    // ScrollRect.
    eng::GameObject* content = Rect(w, "rows", &list->transform, {.size = listSize});
    scroll->content = content->GetComponent<eng::RectTransform>();
    auto* column = content->AddComponent<eng::LayoutGroup>();
    column->spacing = 18.0f;
    // Rows are stacked from the top, so a short list leaves its empty space at the bottom.
    column->childAlignment = eng::Alignment::UpperCenter;
    ui.m_taskcontent = content;
    panel->SetActive(false);
}

// Makes one row for the "taskrow" template, without a parent; whoever creates it places it. Its
// width equals the list's 960, so nothing is clipped at the sides.
eng::GameObject* BuildTaskRow(eng::World& w) {
    const glm::vec2 size{960.0f, 200.0f};
    eng::GameObject* root = Rect(w, "TaskRow", nullptr, {.size = size});
    AddImage(root, "panel", {0.95f, 0.93f, 0.88f, 1.0f});
    OneTask* row = root->AddComponent<OneTask>();
    eng::Transform* t = &root->transform;
    AddImage(Rect(w, "iconBack", t, {.size = {150.0f, 150.0f}, .at = {-385.0f, 0.0f}}), "circle",
             kWhite);
    row->m_tyimage =
        AddImage(Rect(w, "icon", t, {.size = {100.0f, 100.0f}, .at = {-385.0f, 0.0f}}), "", kWhite);
    // Name and description end short of the button.
    row->m_taskName = AddText(Rect(w, "name", t, {.size = {470.0f, 70.0f}, .at = {-55.0f, 42.0f}}),
                              "", 44.0f, kInk, eng::Alignment::MiddleLeft);
    row->m_taskState =
        AddText(Rect(w, "state", t, {.size = {470.0f, 90.0f}, .at = {-55.0f, -40.0f}}), "", 36.0f,
                kSoftInk, eng::Alignment::MiddleLeft);
    // The click goes to the row's own OnTaskBtn, not to the manager, because only the row knows
    // which task it shows.
    eng::Ref<OneTask> ref = row;
    eng::Button* b = Btn(w, "task", t, {270.0f, 150.0f}, {330.0f, 0.0f}, kGreen, "rounded", [ref] {
        if (ref) ref->OnTaskBtn();
    });
    AddImage(Rect(w, "coin", &b->transform(), {.size = {64.0f, 64.0f}, .at = {-80.0f, 0.0f}}),
             "coin", kGold);
    row->m_taskNeedNum =
        AddText(Rect(w, "price", &b->transform(), {.size = {170.0f, 100.0f}, .at = {35.0f, 0.0f}}),
                "", 50.0f, kWhite);
    row->m_btn = b;
    row->m_btnimage = &ImageOf(b);
    return root;
}

// Stars have a size but no position, since the layout group of the upgrade panel's star row
// arranges them.
eng::GameObject* BuildStar(eng::World& w) {
    eng::GameObject* star = Rect(w, "Star", nullptr, {.size = {80.0f, 80.0f}});
    AddImage(star, "star", kWhite);
    return star;
}

}  // namespace

// Must run before anything creates a task row or a star by these names. The callbacks capture
// nothing and build in the world they are handed, so they do not depend on this call's arguments
// staying alive.
void UIPanels::RegisterTemplates(eng::World& world) {
    world.RegisterTemplate("taskrow", [](eng::World& w) { return BuildTaskRow(w); });
    world.RegisterTemplate("star", [](eng::World& w) { return BuildStar(w); });
}

// Panels are read from the manager at the click, not captured here, and each is tested first, so
// the bar may be built before the panels.
void UIPanels::BuildHud(eng::World& w, UIManager& ui, eng::Transform& screen) {
    eng::Ref<UIManager> ref = &ui;
    // Opening one panel closes the other two first, so the bar never leaves two of them open
    // together. The refresh comes last, once the panel is active.
    ui.m_redDot = HudControl(w, "hud-levels", screen, 0.5f, 0.0f, 150.0f, "star", "Next", [ref] {
        if (!ref) return;
        ref->ShowUpgradePanel(false, nullptr);
        if (ref->m_taskPanel) ref->m_taskPanel->SetActive(false);
        if (ref->m_nextlevelPanel) ref->m_nextlevelPanel->SetActive(true);
        ref->UpdateNextPanel();
    });
    ui.m_redDotTask =
        HudControl(w, "hud-tasks", screen, 0.0f, 74.0f, 148.0f, "tick", "Tasks", [ref] {
            if (!ref) return;
            ref->ShowUpgradePanel(false, nullptr);
            if (ref->m_nextlevelPanel) ref->m_nextlevelPanel->SetActive(false);
            if (ref->m_taskPanel) ref->m_taskPanel->SetActive(true);
            // The list opens at its top.
            if (eng::GameObject* rows = ref->m_taskcontent.get()) {
                eng::Transform* list = rows->transform.parent();
                if (auto* scroll =
                        list ? list->gameObject().GetComponent<eng::ScrollRect>() : nullptr)
                    scroll->SetOffset(0.0f);
            }
            ref->UpdateTaskStatus();
        });
}

// Each builder ends by switching its panel off, so nothing appears until a station or a control on
// the bar opens it. The manager's panel fields are set once this returns.
void UIPanels::BuildPanels(eng::World& w, UIManager& ui, eng::Transform& screen) {
    BuildUpgradePanel(w, ui, screen);
    BuildNextLevelPanel(w, ui, screen);
    BuildTaskPanel(w, ui, screen);
}
