#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using eng::RectTransform;
using eng::RectTransformUtility;

class LayoutTest : public UITestScene {};

TEST_F(LayoutTest, ScreenCanvasFitsTheReferenceToTheScreen) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const std::vector<Case> cases = {
        {540, 960, 0.5f, 0.5f},
        {1080, 1920, 0.0f, 1.0f},
        {1000, 1000, 0.0f, 1000.0f / 1080.0f},
        {1000, 1000, 1.0f, 1000.0f / 1920.0f},
        {1000, 1000, 0.5f, std::sqrt((1000.0f / 1080.0f) * (1000.0f / 1920.0f))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        world.Install<eng::Screen>().SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        ui.ApplyLayout();
        EXPECT_NEAR(canvas->scaleFactor(world.Install<eng::Screen>()), c.scale, 1e-5f);
        const eng::Rect r = canvas->gameObject().GetComponent<RectTransform>()->rect();
        EXPECT_NEAR(r.width * c.scale, float(c.width), 1e-2f);
        EXPECT_NEAR(r.height * c.scale, float(c.height), 1e-2f);
        ExpectNear3(canvas->transform().position(), {c.width / 2.0f, c.height / 2.0f, 0});
    }
}

// A 200 x 100 widget pinned 20 units in from the right and 40 down from the top, pivot at its
// top-right corner, scaled by 1.5. On 540 x 960 (0.5 pixel per unit) its pivot is at pixel
// (530, 940) and it spans 150 x 75 pixels to the left and down.
class PinnedRectTest : public LayoutTest {
protected:
    RectTransform* rect = MakePinned();
    RectTransform* MakePinned() {
        RectTransform* r = MakeRect("pinned", nullptr, {200, 100});
        r->anchorMin = r->anchorMax = r->pivot = {1, 1};
        r->SetAnchoredPosition({-20, -40});
        r->transform().SetLocalScale({1.5f, 1.5f, 1});
        return r;
    }
};

TEST_F(PinnedRectTest, CornersFollowAnchorsPivotAndScale) {
    const auto corners = rect->GetWorldCorners();
    ExpectNear3(corners[0], {380, 865, 0});
    ExpectNear3(corners[1], {380, 940, 0});
    ExpectNear3(corners[2], {530, 940, 0});
    ExpectNear3(corners[3], {530, 865, 0});
    ExpectNear2(rect->anchoredPosition(), {-20, -40});
}

TEST_F(PinnedRectTest, ScreenPointsToLocalPointsAndContains) {
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {455, 902.5f},
                                                                         nullptr, local));
    ExpectNear2(local, {-100, -50});  // the middle of a rect whose pivot is its top-right corner
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {0, 0}, nullptr, local));
    ExpectNear2(local, {-530 / 0.75f, -940 / 0.75f});  // outside points convert too
    struct Case {
        glm::vec2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{455, 902}, true},  {{530, 940}, true},  {{380, 865}, true},  {{531, 940}, false},
        {{379, 900}, false}, {{455, 864}, false}, {{455, 941}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(*rect, c.point), c.inside)
            << c.point.x << "," << c.point.y;
    }
    // A quarter turn about z (its x axis now points up the screen) swings it about its pivot
    // to the right of and below it: x from 530 to 605, y from 790 to 940.
    rect->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {570, 800}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {610, 800}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rect, {455, 902}));
    // Scaled to nothing it contains no point and gives no local point.
    rect->transform().SetLocalScale({0, 1, 1});
    local = {7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {530, 940},
                                                                          nullptr, local));
    EXPECT_EQ(local, glm::vec2(7, 7));
}

TEST_F(PinnedRectTest, NewScreenSizeKeepsAnchoredPositions) {
    RectTransform* stretched = MakeRect("stretched", nullptr, {-20, -40});
    stretched->anchorMin = {0, 0};
    stretched->anchorMax = {1, 1};
    stretched->SetAnchoredPosition({0, 0});
    world.Install<eng::Screen>().SetSize(720, 1000);
    Frame();
    const float scale = canvas->scaleFactor(world.Install<eng::Screen>());
    ExpectNear2(rect->anchoredPosition(), {-20, -40});
    ExpectNear3(rect->GetWorldCorners()[2], {720 - 20 * scale, 1000 - 40 * scale, 0}, 1e-2f);
    const eng::Rect r = stretched->rect();
    EXPECT_NEAR(r.width * scale, 720 - 20 * scale, 1e-2f);
    EXPECT_NEAR(r.height * scale, 1000 - 40 * scale, 1e-2f);
}

TEST_F(LayoutTest, ReparentingKeepsWhatSetParentKeeps) {
    RectTransform* panel = MakeRect("panel", nullptr, {400, 400});
    RectTransform* corner = MakeRect("corner", &panel->transform(), {50, 50});
    corner->anchorMin = corner->anchorMax = corner->pivot = {0, 0};
    corner->SetAnchoredPosition({10, 10});  // 10 units in from the panel's lower-left corner
    Frame();
    ExpectNear3(corner->GetWorldCorners()[0],
                {270 + 0.5f * (-200 + 10), 480 + 0.5f * (-200 + 10), 0});
    // Moved under the canvas keeping its world placement (the panel sits at the canvas centre,
    // so even the local values stay the same): it stays put on screen.
    const glm::vec3 before = corner->GetWorldCorners()[0];
    corner->transform().SetParent(&canvas->transform(), true);
    Frame();
    ExpectNear3(corner->GetWorldCorners()[0], before);
    // Moved back keeping its local values: still the same local position, now in the panel.
    const glm::vec3 local = corner->transform().localPosition();
    corner->transform().SetParent(&panel->transform(), false);
    Frame();
    ExpectNear3(corner->transform().localPosition(), local);
    // Given its anchored position under the new parent, it sits by the anchors again, and a
    // resize of the panel keeps it there.
    corner->SetAnchoredPosition({10, 10});
    panel->sizeDelta = {600, 300};
    Frame();
    ExpectNear2(corner->anchoredPosition(), {10, 10});
    ExpectNear3(corner->GetWorldCorners()[0],
                {270 + 0.5f * (-300 + 10), 480 + 0.5f * (-150 + 10), 0});
    // A widget placed at a screen point (as over a world point) stays there.
    corner->transform().SetPosition({100, 200, 14});
    Frame();
    ExpectNear3(corner->transform().position(), {100, 200, 14});
}

TEST_F(LayoutTest, VerticalGroupStacksActiveRowsFromTheTop) {
    RectTransform* list = MakeRect("list", nullptr, {400, 600});
    auto* group = list->gameObject().AddComponent<eng::LayoutGroup>();
    group->spacing = 10;
    group->padding.left = 10;
    group->padding.top = 20;
    std::vector<RectTransform*> rows = {MakeRect("a", &list->transform(), {300, 100}),
                                        MakeRect("b", &list->transform(), {200, 50}),
                                        MakeRect("hidden", &list->transform(), {100, 100}),
                                        MakeRect("c", &list->transform(), {300, 100})};
    rows[2]->gameObject().SetActive(false);
    Frame();
    // The list's rect runs from (-200, -300) to (200, 300); rows hang from y = 280, left at x =
    // -190.
    ExpectNear2(rows[0]->transform().localPosition(), {-40, 230});
    ExpectNear2(rows[1]->transform().localPosition(), {-90, 145});
    ExpectNear2(rows[3]->transform().localPosition(), {-40, 60});

    // Centered columns and a pivot at the row's top-left corner.
    group->childAlignment = eng::Alignment::MiddleCenter;
    rows[1]->pivot = {0, 1};
    Frame();
    // Total height 270 in 580 available: the run starts 155 below the padded top.
    ExpectNear2(rows[0]->transform().localPosition(), {5, 75});
    ExpectNear2(rows[1]->transform().localPosition(), {-95, 15});
    ExpectNear2(rows[3]->transform().localPosition(), {5, -95});
}

TEST_F(LayoutTest, HorizontalGroupCentresARowOfStars) {
    RectTransform* row = MakeRect("stars", nullptr, {400, 100});
    auto* group = row->gameObject().AddComponent<eng::LayoutGroup>();
    group->direction = eng::LayoutGroup::Direction::Horizontal;
    group->spacing = 5;
    group->childAlignment = eng::Alignment::MiddleCenter;
    std::vector<RectTransform*> stars;
    for (const char* name : {"s1", "s2", "s3"})
        stars.push_back(MakeRect(name, &row->transform(), {50, 50}));
    stars[1]->transform().SetLocalScale({0, 0, 0});  // scaling does not change the layout
    Frame();
    ExpectNear2(stars[0]->transform().localPosition(), {-55, 0});
    ExpectNear2(stars[1]->transform().localPosition(), {0, 0});
    ExpectNear2(stars[2]->transform().localPosition(), {55, 0});
    group->childAlignment = eng::Alignment::LowerRight;
    Frame();
    ExpectNear2(stars[2]->transform().localPosition(), {175, -25});
}

TEST_F(LayoutTest, GroupLaysOutAgainOnlyWhenSomethingChanged) {
    RectTransform* list = MakeRect("list", nullptr, {400, 600});
    list->gameObject().AddComponent<eng::LayoutGroup>();
    RectTransform* first = MakeRect("first", &list->transform(), {400, 100});
    RectTransform* second = MakeRect("second", &list->transform(), {400, 100});
    Frame();
    ExpectNear2(second->transform().localPosition(), {0, 150});
    // A leaving row slides off (as a tween moves it): the group leaves it alone.
    first->transform().SetLocalPosition({500, 250, 0});
    Frame();
    ExpectNear2(first->transform().localPosition(), {500, 250});
    // Once it is gone the others move up.
    world.Destroy(&first->gameObject());
    Frame();
    ExpectNear2(second->transform().localPosition(), {0, 250});
    // A new row, a resized row or MarkDirty lays them out again.
    RectTransform* third = MakeRect("third", &list->transform(), {400, 100});
    Frame();
    ExpectNear2(third->transform().localPosition(), {0, 150});
    second->sizeDelta.y = 200;
    Frame();
    ExpectNear2(third->transform().localPosition(), {0, 50});
    third->transform().SetLocalPosition({0, 0, 0});
    Frame();
    ExpectNear2(third->transform().localPosition(), {0, 0});
    list->gameObject().GetComponent<eng::LayoutGroup>()->MarkDirty();
    Frame();
    ExpectNear2(third->transform().localPosition(), {0, 50});
}

}  // namespace

// A stretched panel (its parent's full width) with a widget pinned to its top-right corner.
class DirtyLayoutTest : public LayoutTest {
protected:
    RectTransform* panel = MakePanel();
    RectTransform* pinned = MakePinnedIn(panel);
    RectTransform* MakePanel() {
        RectTransform* p = MakeRect("panel", nullptr, {0, 400});
        p->anchorMin = {0, 0.5f};
        p->anchorMax = {1, 0.5f};
        return p;
    }
    RectTransform* MakePinnedIn(RectTransform* parent) {
        RectTransform* r = MakeRect("pinned", &parent->transform(), {100, 100});
        r->anchorMin = r->anchorMax = r->pivot = {1, 1};
        r->SetAnchoredPosition({-10, -10});
        return r;
    }
    long long PassesOver(int frames) {
        const long long before = ui.layoutPasses();
        world.RunFrames(frames);
        return ui.layoutPasses() - before;
    }
};

TEST_F(DirtyLayoutTest, ThePassRunsOnlyWhenSomethingItDependsOnChanged) {
    Frame();
    EXPECT_EQ(PassesOver(10), 0) << "nothing changed";
    // Each of these changes one thing the pass depends on; one pass follows, then none.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a size", [&] { panel->sizeDelta.x = -100; }},
        {"an anchor", [&] { pinned->anchorMin.x = 0.5f; }},
        {"a pivot",
         [&] {
             pinned->pivot = {0.5f, 0.5f};
         }},
        {"an active flag", [&] { pinned->gameObject().SetActive(false); }},
        {"a parent", [&] { pinned->transform().SetParent(&canvas->transform(), false); }},
        {"a new widget",
         [&] {
             MakeRect("new", nullptr, {10, 10});
         }},
        {"a destroyed widget", [&] { world.Destroy(&panel->gameObject()); }},
        {"the screen", [&] { world.Install<eng::Screen>().SetSize(600, 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(PassesOver(1), 1);
        EXPECT_EQ(PassesOver(5), 0);
    }
}

TEST_F(DirtyLayoutTest, ATapOrACornerRightAfterAChangeMeetsTheLayoutAsItIsNow) {
    Frame();
    // The panel loses 200 units of width between steps; the pinned widget follows its corner at
    // once for whoever asks, before the next step's pass.
    panel->sizeDelta.x = -200;
    const float scale = canvas->scaleFactor(world.Install<eng::Screen>());
    const glm::vec3 corner = pinned->GetWorldCorners()[2];
    EXPECT_NEAR(corner.x, 540 - (100 + 10) * scale, 1e-2f);
    ExpectNear2(pinned->anchoredPosition(), {-10, -10});

    // A widget only there after a change is hit at once.
    eng::Image* image = MakeImage("image", &pinned->transform(), {100, 100});
    image->rectTransform()->anchorMin = image->rectTransform()->anchorMax = {0.5f, 0.5f};
    panel->sizeDelta.x = -400;
    const glm::vec2 middle(540 - (200 + 10 + 50) * scale, 480 + (200 - 10 - 50) * scale);
    EXPECT_EQ(ui.RaycastWidget(middle), image);
}

TEST_F(DirtyLayoutTest, AWidgetHiddenWhileItsParentChangedKeepsItsAnchoredPositionWhenShown) {
    Frame();
    pinned->gameObject().SetActive(false);
    Frame();
    panel->sizeDelta.x = -300;
    world.RunFrames(3);
    pinned->gameObject().SetActive(true);
    Frame();
    ExpectNear2(pinned->anchoredPosition(), {-10, -10});
}

TEST_F(DirtyLayoutTest, CameraFacingSignsTurnWithTheCameraWhenNothingElseChanged) {
    eng::GameObject* signs = world.CreateObject("signs");
    auto* worldCanvas = signs->AddComponent<eng::Canvas>();
    worldCanvas->renderMode = eng::Canvas::RenderMode::WorldSpace;
    worldCanvas->faceCamera = true;
    RectTransform* sign = MakeRect("sign", &signs->transform, {1, 1});
    Frame();
    const long long passes = ui.layoutPasses();
    camera->transform().SetEulerAngles({30, 20, 0});
    Frame();
    EXPECT_EQ(ui.layoutPasses(), passes);
    const glm::quat want = camera->transform().rotation(), got = sign->transform().rotation();
    EXPECT_NEAR(std::fabs(glm::dot(want, got)), 1.0f, 1e-5f);
}

TEST_F(DirtyLayoutTest, AGroupWhoseSpacingChangedLaysItsRowsOutAgainWithoutAPass) {
    RectTransform* list = MakeRect("list", nullptr, {300, 300});
    auto* group = list->gameObject().AddComponent<eng::LayoutGroup>();
    MakeRect("first", &list->transform(), {100, 50});
    RectTransform* second = MakeRect("second", &list->transform(), {100, 50});
    Frame();
    const float before = second->transform().localPosition().y;
    const long long passes = ui.layoutPasses();
    group->spacing = 20;
    Frame();
    EXPECT_NEAR(second->transform().localPosition().y, before - 20, 1e-4f);
    EXPECT_EQ(ui.layoutPasses(), passes) << "the group re-checks itself; widgets did not change";
}
