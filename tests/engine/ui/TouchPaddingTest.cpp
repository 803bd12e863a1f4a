// Small things in the world take a finger that lands near them; a neighbour keeps its own taps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/BoxCollider.h"
#include "engine/ui/TouchPadding.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

TEST(TouchPadding, SmallRectanglesGrowToTheSideAndTheNearestOneWins) {
    // Two 20 px squares 30 px apart, a 200 px square and a small one just beside it.
    const std::vector<glm::vec4> rects = {
        {100, 100, 120, 120}, {150, 100, 170, 120}, {300, 300, 500, 500}, {505, 390, 525, 410}};
    const struct {
        glm::vec2 at;
        float side;
        int expected;
        const char* why;
    } cases[] = {
        {{110, 110}, 60, 0, "on the first square"},
        {{82, 82}, 60, 0, "in the corner of its grown area"},
        {{79, 110}, 60, -1, "just beyond its grown area"},
        {{133, 110}, 60, 0, "where two grown areas overlap, nearer the first"},
        {{137, 110}, 60, 1, "where they overlap, nearer the second"},
        {{135, 110}, 60, 0, "half-way: the first made keeps it"},
        {{250, 400}, 60, -1, "beside a square bigger than the side: not grown"},
        {{490, 400}, 60, 2, "on the big square, inside the small one's grown area"},
        {{503, 400}, 60, 3, "between them, nearer the small one"},
        {{85, 110}, 0, -1, "no side grows nothing"},
        {{110, 110}, 0, 0, "no side still holds its own rectangle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(eng::TouchPadding::Nearest(rects, c.at, c.side), c.expected);
    }
}

class Counter : public eng::Component {
public:
    int taps = 0;
    void OnTap() override { ++taps; }
};

// A 0.2 m crate and a 0.2 m world sign side by side 6 m in front of the camera, a 2 m station
// beyond them, and the smallest touch target 144 units of the screen canvas (72 px here).
class TouchPaddingScene : public UITestScene {
protected:
    Counter* crate = MakeBox("crate", {-0.5f, 0, 6}, 0.2f);
    Counter* station = MakeBox("station", {2.0f, 0, 6}, 2.0f);
    int clicks = 0;
    eng::Button* sign = MakeSign();

    Counter* MakeBox(const char* name, glm::vec3 at, float size) {
        auto* o = world.CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<eng::BoxCollider>()->size = glm::vec3(size);
        return o->AddComponent<Counter>();
    }
    eng::Button* MakeSign() {
        auto* layer = world.CreateObject("world layer")->AddComponent<eng::Canvas>();
        layer->renderMode = eng::Canvas::RenderMode::WorldSpace;
        layer->transform().SetPosition({0.5f, 0, 6});
        layer->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
        return MakeButton("sign", &layer->transform(), {20, 20}, {0, 0}, clicks);
    }
    glm::vec2 Screen(glm::vec3 p) const { return glm::vec2(camera->WorldToScreenPoint(p)); }
    // Pixels per metre at the depth of the crate and the sign.
    float PixelsPerMetre() const { return Screen({1, 0, 6}).x - Screen({0, 0, 6}).x; }
};

TEST_F(TouchPaddingScene, AFingerNearASmallThingReachesItAndANeighbourKeepsItsOwnTaps) {
    const float m = PixelsPerMetre();
    ASSERT_GT(m, 0.0f);
    ASSERT_LT(0.2f * m, 50.0f) << "the crate and the sign look smaller than a finger";
    const glm::vec2 crateAt = Screen({-0.5f, 0, 6}), signAt = Screen({0.5f, 0, 6});
    const glm::vec2 beside(0.0f, 0.2f * m);  // 0.1 m above their top edges

    // Without a smallest target nothing grows.
    Tap(crateAt + beside);
    Tap(signAt + beside);
    EXPECT_EQ(crate->taps, 0);
    EXPECT_EQ(clicks, 0);

    ui.SetSmallestTouchTarget(144.0f, canvas);
    EXPECT_FLOAT_EQ(ui.smallestTouchTargetPixels(), 72.0f);
    Tap(crateAt + beside);
    EXPECT_EQ(crate->taps, 1);
    Press(signAt + beside);
    EXPECT_FALSE(ui.IsPointerOverWidget(1)) << "no widget lies right under it";
    EXPECT_TRUE(ui.TouchBeganOverWidget(1)) << "but it presses one: the view does not pan";
    EXPECT_TRUE(sign->pressed());
    Release(signAt + beside);
    EXPECT_EQ(clicks, 1);
    // Sliding off the grown area before lifting cancels the click, as on the sign itself.
    Press(signAt + beside);
    Release(signAt + glm::vec2(0.0f, 40.0f + 0.1f * m));
    EXPECT_EQ(clicks, 1);

    // Between the sign and the station: the station's own box takes what lies on it.
    const glm::vec2 stationEdge = Screen({0.98f, 0, 5});
    ASSERT_LT(stationEdge.x - signAt.x, 36.0f) << "the station's edge is in the sign's grown area";
    Tap(stationEdge + glm::vec2(2.0f, 0.0f));
    EXPECT_EQ(station->taps, 1);
    EXPECT_EQ(clicks, 1);

    // A screen widget over the grown area takes the touch.
    int screenClicks = 0;
    const glm::vec2 over = crateAt + beside;
    MakeButton("panel", nullptr, {40, 40}, (over - glm::vec2(270.0f, 480.0f)) * 2.0f, screenClicks);
    Tap(over);
    EXPECT_EQ(screenClicks, 1);
    EXPECT_EQ(crate->taps, 1);

    // A grown area far beyond the finger's reach takes nothing: the floor beyond stays empty.
    EXPECT_EQ(ui.TargetAt(crateAt + glm::vec2(0.0f, 40.0f + 0.1f * m)).tapped, nullptr);
}

TEST_F(TouchPaddingScene, AHiddenOrGreyedSignAndADisabledColliderGrowNothing) {
    ui.SetSmallestTouchTarget(144.0f, canvas);
    const float m = PixelsPerMetre();
    const glm::vec2 crateBeside = Screen({-0.5f, 0, 6}) + glm::vec2(0.0f, 0.2f * m);
    const glm::vec2 signBeside = Screen({0.5f, 0, 6}) + glm::vec2(0.0f, 0.2f * m);
    EXPECT_EQ(ui.TargetAt(signBeside).button, sign);
    sign->interactable = false;
    EXPECT_EQ(ui.TargetAt(signBeside).button, nullptr);
    sign->interactable = true;
    sign->gameObject().SetActive(false);
    EXPECT_EQ(ui.TargetAt(signBeside).button, nullptr);
    EXPECT_EQ(ui.TargetAt(crateBeside).tapped, &crate->gameObject());
    crate->gameObject().GetComponent<eng::BoxCollider>()->enabled = false;
    EXPECT_EQ(ui.TargetAt(crateBeside).tapped, nullptr);
}

}  // namespace
