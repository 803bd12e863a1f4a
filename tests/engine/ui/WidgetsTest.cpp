/*
 * Pins down where the widget helpers place a rectangle in its parent and which of the things they
 * add take touches. Rect makes the object, and AddImage, AddText and AddButton then add components
 * to it. Both tests read the resulting components directly and inject no touches.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Widgets.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

namespace widgets = eng::widgets;

class WidgetsTest : public UITestScene {};

TEST_F(WidgetsTest, APlaceIsMeasuredFromTheAnchorOrFromTheParentsPivot) {
    // A 400 x 200 parent whose pivot is its bottom-left corner: its anchors' points are away
    // from its pivot, so the two ways of measuring differ.
    eng::GameObject* parent =
        widgets::Rect(world, "parent", &canvas->transform(), {.size = {400, 200}, .pivot = {0, 0}});
    struct Case {
        widgets::Place place;
        glm::vec2 local;  // where the pivot lands in the parent's space
    };
    // The parent's space runs from (0, 0) to (400, 200). Measured from the pivot, the place is the
    // landing point whatever the anchor. Measured from the anchor, the anchor's point is added:
    // (400, 200) + (-30, -40) = (370, 160). The fourth row names no anchor and gets the middle:
    // (200, 100) + (30, 40) = (230, 140).
    const std::vector<Case> cases = {
        {{.size = {50, 20}, .at = {30, 40}}, {30, 40}},
        {{.size = {50, 20}, .at = {30, 40}, .anchor = {1, 1}}, {30, 40}},
        {{.size = {50, 20}, .at = {-30, -40}, .anchor = {1, 1}, .fromAnchor = true}, {370, 160}},
        {{.size = {50, 20}, .at = {30, 40}, .fromAnchor = true}, {230, 140}},
        {{.size = {50, 20}, .at = {0, 0}, .anchor = {0, 1}, .pivot = {0, 1}, .fromAnchor = true},
         {0, 200}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const widgets::Place& p = cases[i].place;
        eng::GameObject* o = widgets::Rect(world, "child", &parent->transform, p);
        auto* rect = o->GetComponent<eng::RectTransform>();
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(o->transform.parent(), &parent->transform);
        EXPECT_EQ(rect->sizeDelta, p.size);
        EXPECT_EQ(rect->anchorMin, p.anchor);
        EXPECT_EQ(rect->anchorMax, p.anchor);
        EXPECT_EQ(rect->pivot, p.pivot);
        const glm::vec3 local = o->transform.localPosition();
        EXPECT_NEAR(local.x, cases[i].local.x, 1e-4f);
        EXPECT_NEAR(local.y, cases[i].local.y, 1e-4f);
        EXPECT_EQ(local.z, 0.0f);
        // Otherwise the two differ: in the first row the pivot lies at (30, 40) but the anchor's
        // point at (200, 100).
        if (p.fromAnchor) {
            EXPECT_NEAR(rect->anchoredPosition().x, p.at.x, 1e-4f);
            EXPECT_NEAR(rect->anchoredPosition().y, p.at.y, 1e-4f);
        }
    }
}

TEST_F(WidgetsTest, PicturesTakeTouchesOnlyWhenAskedAndTextsNever) {
    eng::GameObject* o = widgets::Rect(world, "o", &canvas->transform(), {.size = {10, 10}});
    eng::Image* quiet = widgets::AddImage(o, "coin", eng::Color::White());
    EXPECT_EQ(quiet->icon, "coin");
    EXPECT_FALSE(quiet->raycastTarget);
    eng::GameObject* b = widgets::Rect(world, "b", &canvas->transform(), {.size = {10, 10}});
    EXPECT_TRUE(widgets::AddImage(b, "", eng::Color::White(), true)->raycastTarget);
    eng::Text* t = widgets::AddText(b, "Hi", 40.0f, eng::Color::White());
    EXPECT_FALSE(t->raycastTarget);
    EXPECT_EQ(t->alignment, eng::Alignment::MiddleCenter);
    int clicks = 0;
    // Invoked directly: this shows that the handler is attached, not that a touch finds the
    // button.
    widgets::AddButton(b, [&clicks] { ++clicks; })->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
