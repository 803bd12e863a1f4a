/*
 * Builds small widget trees on a 540 x 960 screen and checks the quads, colours and order that
 * ui.ComputeLayout() returns. Screen canvases fill list.screen in pixels at half a pixel per unit,
 * and world-space canvases fill list.world in world units. Tests change a widget and call
 * ComputeLayout() again to see the change, without running a frame in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/ui/UITestScene.h"

namespace {

using eng::UIDrawItem;

class DrawListTest : public UITestScene {
protected:
    // Keeps the items' order, so comparing the result checks drawing order as well as which
    // widgets are drawn.
    std::vector<std::string> Names(const std::vector<UIDrawItem>& items) {
        std::vector<std::string> out;
        for (const UIDrawItem& item : items) out.push_back(item.object->name);
        return out;
    }
};

TEST_F(DrawListTest, FillAmountIsClampedAndCutsTheQuad) {
    eng::Image* bar = MakeImage("bar", nullptr, {400, 100});  // 200 x 50 pixels around the centre
    bar->icon = "bar";
    struct Case {
        float set;
        float kept;
    };
    // Out-of-range values end at the nearest limit, and NaN, which compares false with everything,
    // must come out as 0 and not reach the corners.
    const std::vector<Case> cases = {{0.3f, 0.3f},
                                     {1.2f, 1.0f},
                                     {-0.5f, 0.0f},
                                     {1.0f, 1.0f},
                                     {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        bar->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.kept);
        const eng::UIDrawList& list = ui.ComputeLayout();
        if (c.kept == 0.0f) {
            EXPECT_TRUE(list.screen.empty());  // nothing to draw
            continue;
        }
        ASSERT_EQ(list.screen.size(), 1u);
        const UIDrawItem& item = list.screen[0];
        EXPECT_EQ(item.kind, UIDrawItem::Kind::Image);
        EXPECT_EQ(item.icon, "bar");
        EXPECT_FLOAT_EQ(item.fillAmount, c.kept);
        // Corners run lower left, upper left, upper right, lower right. Filling moves only the
        // right edge: at 0.3 it sits at 170 + 60 = 230 while the left stays at 170.
        ExpectNear3(item.corners[0], {170, 455, 0});
        ExpectNear3(item.corners[1], {170, 505, 0});
        ExpectNear3(item.corners[2], {170 + 200 * c.kept, 505, 0});
        ExpectNear3(item.corners[3], {170 + 200 * c.kept, 455, 0});
        // The texture is cut by the same share as the quad, so the picture is cropped and not
        // squeezed.
        EXPECT_EQ(item.uv, glm::vec4(0, 0, c.kept, 1));
    }
    bar->fillMethod = eng::Image::FillMethod::Vertical;
    bar->SetFillAmount(0.25f);
    const UIDrawItem& item = ui.ComputeLayout().screen.at(0);
    // Vertical filling keeps the bottom edge at 455 and lowers the top to 455 + 12.5 = 467.5, with
    // the full width back.
    ExpectNear3(item.corners[2], {370, 455 + 50 * 0.25f, 0});
    EXPECT_EQ(item.uv, glm::vec4(0, 0, 1, 0.25f));
}

TEST_F(DrawListTest, DrawingOrderIsTreeOrderAndCanvasOrder) {
    auto* panel = MakeImage("panel", nullptr, {500, 500});
    MakeImage("child", &panel->transform(), {100, 100});
    // GetChild(0) is "child", the only child the panel has so far, so this line must stay ahead of
    // the panel's later children.
    MakeImage("grandchild", &panel->transform().GetChild(0)->gameObject().transform, {50, 50});
    MakeImage("later sibling", &panel->transform(), {100, 100});
    // From here to the empty text, each widget has one reason to produce no item: inactive object,
    // disabled component, clear colour, zero height or no text.
    MakeImage("hidden", &panel->transform(), {100, 100})->gameObject().SetActive(false);
    MakeImage("disabled", &panel->transform(), {100, 100})->enabled = false;
    MakeImage("clear", &panel->transform(), {100, 100})->color = eng::Color::Clear();
    MakeImage("shrunk", &panel->transform(), {100, 100})->transform().SetLocalScale({1, 0, 1});
    MakeRect("empty text", &panel->transform(), {100, 100})->gameObject().AddComponent<eng::Text>();
    auto* top = world.CreateObject("top canvas")->AddComponent<eng::Canvas>();
    top->sortingOrder = 2;
    MakeImage("on top", &top->transform(), {10, 10});
    auto* bottom = world.CreateObject("bottom canvas")->AddComponent<eng::Canvas>();
    bottom->sortingOrder = -1;
    MakeImage("underneath", &bottom->transform(), {10, 10});
    const eng::UIDrawList& list = ui.ComputeLayout();
    EXPECT_TRUE(list.world.empty());
    // A parent comes before its children, and a whole subtree before the next sibling. The canvas
    // with order -1 comes first although it was created last.
    EXPECT_EQ(Names(list.screen),
              (std::vector<std::string>{"underneath", "panel", "child", "grandchild",
                                        "later sibling", "on top"}));
    EXPECT_EQ(list.screenWidth, 540);
    EXPECT_EQ(list.screenHeight, 960);
}

TEST_F(DrawListTest, TextsCarryTheirBoxAndPixelSize) {
    eng::RectTransform* rect = MakeRect("price", nullptr, {300, 80}, {100, 0});
    rect->transform().SetLocalScale({2, 2, 1});
    auto* text = rect->gameObject().AddComponent<eng::Text>();
    text->text = "12K";
    text->fontSize = 40;
    text->alignment = eng::Alignment::MiddleRight;
    text->color = eng::Color::Red();
    const UIDrawItem& item = ui.ComputeLayout().screen.at(0);
    EXPECT_EQ(item.kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(item.text, "12K");
    EXPECT_EQ(item.alignment, eng::Alignment::MiddleRight);
    EXPECT_EQ(item.color, eng::Color::Red());
    // The size stays in the widget's own units, and unitsPerLocal carries the scaling separately.
    EXPECT_EQ(item.size, glm::vec2(300, 80));
    EXPECT_FLOAT_EQ(item.fontSize * item.unitsPerLocal,
                    40.0f);  // 40 units x 2 (scale) x 0.5 (canvas)
    // The centre is 270 + 100 x 0.5 = 320, and 300 x 80 units at 2 x 0.5 cover 300 x 80 pixels, so
    // x runs from 170 to 470.
    ExpectNear3(item.corners[0], {270 + 50 - 150, 480 - 40, 0});
    ExpectNear3(item.corners[2], {270 + 50 + 150, 480 + 40, 0});
}

TEST_F(DrawListTest, ButtonTintMultipliesItsGraphicByState) {
    int clicks = 0;
    eng::Button* button = MakeButton("button", nullptr, {200, 200}, {0, 0}, clicks);
    auto* image = dynamic_cast<eng::Image*>(button->targetGraphic());
    ASSERT_NE(image, nullptr);
    image->color = {0.5f, 1.0f, 1.0f, 1.0f};  // the game greys buttons through their colour
    // Lays out afresh on each call, so it reads the tint of the button's current state.
    auto colour = [this] { return ui.ComputeLayout().screen.at(0).color; };
    EXPECT_EQ(colour(), eng::Color(0.5f, 1.0f, 1.0f, 1.0f));
    Press(Centre());
    EXPECT_TRUE(button->pressed());
    const eng::Color p = button->pressedColor;
    EXPECT_EQ(colour(), eng::Color(0.5f * p.r, p.g, p.b, p.a));
    // The button covers 100 x 100 pixels around the centre, from (220, 430) to (320, 530), so this
    // point is well outside.
    MoveTo({10, 10});  // slid off: no longer shown pressed
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(colour(), eng::Color(0.5f, 1.0f, 1.0f, 1.0f));
    // Ends the press first, so that the next colour comes from the disabled state alone.
    Release({10, 10});
    button->interactable = false;
    const eng::Color d = button->disabledColor;
    EXPECT_EQ(colour(), eng::Color(0.5f * d.r, d.g, d.b, d.a));
    // A button may tint another graphic than its own.
    auto* other = MakeImage("other", nullptr, {10, 10}, {300, 300});
    button->image = other;
    // The button is still disabled, but its own image returns to its plain colour because the tint
    // now goes to the other one. That image's colour was never set, and the product is expected to
    // equal the tint itself.
    const eng::UIDrawList& list = ui.ComputeLayout();
    EXPECT_EQ(list.screen.at(0).color, eng::Color(0.5f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(list.screen.at(1).color, d);
}

TEST_F(DrawListTest, WorldCanvasGivesWorldQuadsAndCanFaceTheCamera) {
    auto* layer = world.CreateObject("world layer")->AddComponent<eng::Canvas>();
    layer->renderMode = eng::Canvas::RenderMode::WorldSpace;
    layer->transform().SetPosition({0, 0, 5});
    layer->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* sign = MakeImage("sign", &layer->transform(), {100, 50});
    // Sets a world position, so the canvas scale affects only the size: 100 x 50 units at 0.01
    // give a 1 x 0.5 quad centred on (2, 1).
    sign->transform().SetPosition({2, 1, 5});
    const eng::UIDrawList& list = ui.ComputeLayout();
    ASSERT_EQ(list.world.size(), 1u);
    EXPECT_TRUE(list.screen.empty());
    ExpectNear3(list.world[0].corners[0], {1.5f, 0.75f, 5});
    ExpectNear3(list.world[0].corners[2], {2.5f, 1.25f, 5});
    // Facing the camera: the sign takes the camera's rotation on every layout pass.
    layer->faceCamera = true;
    camera->transform().SetEulerAngles({30, 20, 0});
    // Called for its effect on the sign's transform; the returned list is not needed.
    ui.ComputeLayout();
    const glm::vec3 f = sign->transform().forward();
    ExpectNear3(f, camera->transform().forward());
}

}  // namespace
