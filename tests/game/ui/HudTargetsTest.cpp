// The heads-up controls take touches in a target bigger than their pictures: from the screen's
// top edge down over their labels, as wide as the gaps between the balances allow.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/ui/SettingsPanel.h"
#include "tests/fixtures/PlayedGame.h"

using fixture::PlayedGame;

namespace {

struct HudGame : PlayedGame {
    HudGame() { Frames(1); }
    // Screen pixels per unit of the screen canvas.
    float PixelsPerUnit(const eng::GameObject& control) {
        const auto c = control.GetComponent<eng::RectTransform>()->GetWorldCorners();
        return (c[2].x - c[0].x) / control.GetComponent<eng::RectTransform>()->rect().width;
    }
    // Taps the point `units` (screen-canvas units, y up) from the control's centre.
    void TapBeside(const std::string& name, glm::vec2 units) {
        const eng::GameObject* control = world.Find(name);
        ASSERT_NE(control, nullptr) << name;
        TouchAt(CentreOf(*control) + units * PixelsPerUnit(*control));
    }
    bool SettingsOpen() {
        const eng::GameObject* o = world.Find("SettingsPanel");
        const SettingsPanel* panel = o ? o->GetComponent<SettingsPanel>() : nullptr;
        return panel && panel->IsOpen();
    }
    void CloseAll() {
        ui().CloseUI();
        if (const eng::GameObject* o = world.Find("SettingsPanel")) {
            if (SettingsPanel* panel = o->GetComponent<SettingsPanel>(); panel && panel->IsOpen())
                panel->Close();
        }
        Frames(2);
    }
};

TEST(HudTargets, TapsNearTheEdgesOfAControlPressItAndTapsBesideItDoNot) {
    HudGame g;
    const auto tasks = [&g] { return g.ui().m_taskPanel->activeSelf(); };
    const auto levels = [&g] { return g.ui().m_nextlevelPanel->activeSelf(); };
    const auto settings = [&g] { return g.SettingsOpen(); };
    // Offsets from the button's centre in canvas units: the button is 112 across (96 for the
    // gear), its centre 110 below the screen's top edge, its label ending 105 below the centre.
    struct Case {
        const char* control;
        glm::vec2 at;
        std::function<bool()> opened;
        bool opens;
    } cases[] = {
        {"hud-tasks", {0.0f, 0.0f}, tasks, true},
        {"hud-tasks", {0.0f, -95.0f}, tasks, true},  // on the label
        {"hud-tasks", {0.0f, 100.0f}, tasks, true},  // next to the top edge
        {"hud-tasks", {-50.0f, -60.0f}, tasks, true},
        {"hud-tasks", {53.0f, 60.0f}, tasks, true},
        {"hud-tasks", {0.0f, -120.0f}, tasks, false},  // below the label: the level
        {"hud-tasks", {80.0f, 0.0f}, tasks, false},    // the money balance
        {"hud-levels", {0.0f, -95.0f}, levels, true},
        {"hud-levels", {-64.0f, 60.0f}, levels, true},
        {"hud-levels", {64.0f, -60.0f}, levels, true},
        {"hud-levels", {-100.0f, 0.0f}, levels, false},
        {"hud-levels", {100.0f, 0.0f}, levels, false},
        {"hud-settings", {0.0f, -95.0f}, settings, true},
        {"hud-settings", {-46.0f, 90.0f}, settings, true},
        {"hud-settings", {55.0f, 0.0f}, settings, true},
        {"hud-settings", {-76.0f, 0.0f}, settings, false},  // the diamond balance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " at " << c.at.x << ", " << c.at.y);
        g.CloseAll();
        ASSERT_FALSE(c.opened());
        g.TapBeside(c.control, c.at);
        EXPECT_EQ(c.opened(), c.opens);
    }
}

// On a phone 360 dp across the screen layer is 1080 units wide, so 48 dp, the platforms' size for a
// touch target, is 144 units: a finger anywhere in that square around a control presses it.
TEST(HudTargets, EveryControlTakesAFingerInA48DpSquareAroundItsCentre) {
    HudGame g;
    const auto tasks = [&g] { return g.ui().m_taskPanel->activeSelf(); };
    const auto levels = [&g] { return g.ui().m_nextlevelPanel->activeSelf(); };
    const auto settings = [&g] { return g.SettingsOpen(); };
    const struct {
        const char* control;
        std::function<bool()> opened;
    } controls[] = {{"hud-tasks", tasks}, {"hud-levels", levels}, {"hud-settings", settings}};
    const float half = 144.0f / 2.0f - 1.0f;
    for (const auto& c : controls) {
        for (const glm::vec2 corner : {glm::vec2{-half, -half}, glm::vec2{half, -half},
                                       glm::vec2{-half, half}, glm::vec2{half, half}}) {
            SCOPED_TRACE(testing::Message() << c.control << " at " << corner.x << ", " << corner.y);
            g.CloseAll();
            g.TapBeside(c.control, corner);
            EXPECT_TRUE(c.opened());
        }
    }
}

}  // namespace
