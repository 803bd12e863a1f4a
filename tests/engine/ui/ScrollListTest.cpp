// A list of ten rows, each 200 units tall with a button on its right, in a 800 x 1000 viewport
// that a finger drags (half a screen pixel per unit: the viewport spans screen y 230 to 730).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

class ScrollList : public UITestScene {
protected:
    static constexpr int kRows = 10;
    eng::ScrollRect* scroll = nullptr;
    eng::RectTransform* content = nullptr;
    std::vector<int> clicks = std::vector<int>(kRows, 0);

    void SetUp() override {
        eng::Image* viewport = MakeImage("list", nullptr, {800.0f, 1000.0f});
        viewport->color.a = 0.0f;
        viewport->gameObject().AddComponent<eng::RectMask>();
        scroll = viewport->gameObject().AddComponent<eng::ScrollRect>();
        content = MakeRect("rows", &viewport->transform(), {800.0f, 1000.0f});
        content->gameObject().AddComponent<eng::LayoutGroup>()->childAlignment =
            eng::Alignment::UpperCenter;
        scroll->content = content;
        for (int i = 0; i < kRows; ++i) {
            const std::string name = "row" + std::to_string(i);
            eng::Image* row = MakeImage(name.c_str(), &content->transform(), {800.0f, 200.0f});
            const std::string button = "button" + std::to_string(i);
            MakeButton(button.c_str(), &row->transform(), {200.0f, 100.0f}, {250.0f, 0.0f},
                       clicks[size_t(i)]);
        }
        Frame();
    }

    // Screen y of row i's centre at the current offset.
    float RowY(int i) const {
        return 480.0f + 0.5f * (400.0f - 200.0f * float(i) + scroll->offset());
    }
    static constexpr float kButtonX = 395.0f;
    static constexpr float kRowX = 200.0f;  // on a row, beside its button

    void Drag(glm::vec2 from, glm::vec2 to, int steps = 5) {
        Press(from);
        for (int s = 1; s <= steps; ++s) MoveTo(from + (to - from) * (float(s) / float(steps)));
        Release(to);
    }
    int TotalClicks() const {
        int n = 0;
        for (int c : clicks) n += c;
        return n;
    }
    const eng::UIDrawItem* Drawn(const std::string& name) {
        for (const eng::UIDrawItem& item : ui.ComputeLayout().screen) {
            if (item.object && item.object->name == name) return &item;
        }
        return nullptr;
    }
};

TEST_F(ScrollList, TheContentFollowsTheFingerBeyondTheSlopAndStopsAtBothEnds) {
    // Screen pixels up (+) or down (-); the slop is 24 units (12 pixels); the offset runs 0..1000.
    struct Case {
        float start;
        glm::vec2 move;
        float offset;
    } cases[] = {
        {0.0f, {0.0f, 10.0f}, 0.0f},        // within the slop
        {0.0f, {0.0f, 50.0f}, 76.0f},       // 100 units, less the slop
        {0.0f, {0.0f, 200.0f}, 376.0f},     //
        {0.0f, {0.0f, 600.0f}, 1000.0f},    // held at the bottom end
        {0.0f, {0.0f, -200.0f}, 0.0f},      // held at the top end
        {500.0f, {0.0f, -100.0f}, 324.0f},  // back up from the middle
        {500.0f, {0.0f, -400.0f}, 0.0f},    //
        {500.0f, {100.0f, 0.0f}, 500.0f},   // sideways: no vertical movement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " move " << c.move.y);
        scroll->SetOffset(c.start);
        const glm::vec2 from{kRowX, 480.0f};
        Press(from);
        EXPECT_FLOAT_EQ(scroll->offset(), c.start);  // nothing moves on touch-down
        for (int s = 1; s <= 4; ++s) MoveTo(from + c.move * (float(s) / 4.0f));
        Release(from + c.move);
        EXPECT_FLOAT_EQ(scroll->offset(), c.offset);
        EXPECT_NEAR(content->transform().localPosition().y, scroll->offset(), 1e-3f);
    }
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(ScrollList, ADragThatStartsOnAButtonDoesNotPressItButATapOrAWobbleDoes) {
    const glm::vec2 button1{kButtonX, RowY(1)};
    Drag(button1, button1 + glm::vec2(0.0f, 60.0f));
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_GT(scroll->offset(), 0.0f);
    // Back and forth beyond the slop, lifted where it went down: still a drag.
    scroll->SetOffset(0.0f);
    Press(button1);
    MoveTo(button1 + glm::vec2(0.0f, 30.0f));
    MoveTo(button1);
    Release(button1);
    EXPECT_EQ(TotalClicks(), 0);
    Tap(button1);
    EXPECT_EQ(clicks[1], 1);
    Drag(button1, button1 + glm::vec2(4.0f, 8.0f));  // within the slop
    EXPECT_EQ(clicks[1], 2);
    EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
}

TEST_F(ScrollList, ARowScrolledOutOfViewTakesNoTouchUntilItIsScrolledIn) {
    // Row 5 lies below the viewport: its button's centre is at screen y 180.
    const float y = RowY(5);
    ASSERT_LT(y, 230.0f);
    Tap({kButtonX, y});
    EXPECT_EQ(TotalClicks(), 0);
    EXPECT_EQ(ui.RaycastWidget({kButtonX, y}), nullptr);
    scroll->SetOffset(400.0f);
    Frame();
    Tap({kButtonX, RowY(5)});
    EXPECT_EQ(clicks[5], 1);
    // Row 0 is now above the viewport.
    Tap({kButtonX, RowY(0)});
    EXPECT_EQ(clicks[0], 0);
}

TEST_F(ScrollList, RowsAreDrawnClippedToTheViewportAndLeftOutWhenWhollyOutside) {
    scroll->SetOffset(100.0f);  // row 0 half above the top edge, row 5 half below the bottom
    struct Case {
        const char* name;
        bool drawn;
    } cases[] = {
        {"row0", true}, {"row2", true}, {"row5", true}, {"row6", false}, {"button9", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eng::UIDrawItem* item = Drawn(c.name);
        ASSERT_EQ(item != nullptr, c.drawn);
        if (!item) continue;
        EXPECT_TRUE(item->clipped);
        EXPECT_FLOAT_EQ(item->clip.x, 70.0f);
        EXPECT_FLOAT_EQ(item->clip.y, 230.0f);
        EXPECT_FLOAT_EQ(item->clip.z, 470.0f);
        EXPECT_FLOAT_EQ(item->clip.w, 730.0f);
    }
    const eng::UIDrawItem* outside = Drawn("canvas");
    EXPECT_TRUE(outside == nullptr || !outside->clipped);
}

TEST_F(ScrollList, TheOffsetShrinksBackWhenRowsLeave) {
    scroll->SetOffset(800.0f);
    ASSERT_FLOAT_EQ(scroll->offset(), 800.0f);
    for (int i = 9; i >= 6; --i) world.Find("row" + std::to_string(i))->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 200.0f);
    EXPECT_FLOAT_EQ(scroll->offset(), 200.0f);
    world.Find("row5")->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
}

}  // namespace
