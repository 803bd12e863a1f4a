// The screen layer reads at phone size: on a phone 360 dp across, every text is at least 12 sp
// and stands out from what lies behind it by a contrast of 4.5:1 (3:1 for large text, 18 sp and
// up), and every control of the bar takes a finger in a 48 dp square around its centre. A button
// greyed while the wallet cannot pay still shows its price and what it does, so its text is held
// to the same contrast: the player reads how much is missing on the greyed button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/OneTask.h"
#include "game/ui/SettingsPanel.h"
#include "tests/fixtures/PlayedGame.h"

using fixture::PlayedGame;

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr float kPixelsPerDp = float(kWidth) / 360.0f;

float Channel(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const eng::Color& c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Contrast(const eng::Color& a, const eng::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The colour behind a text: the nearest image it lies on (its own object's or an ancestor's)
// that is drawn, opaque enough to be what the eye reads the text against.
const eng::Image* Behind(const eng::GameObject& text) {
    for (const eng::Transform* t = &text.transform; t; t = t->parent()) {
        const eng::Image* image = t->gameObject().GetComponent<eng::Image>();
        if (image && image->enabled && image->color.a >= 0.5f) return image;
    }
    return nullptr;
}

bool OnScreenLayer(const eng::GameObject& o) {
    for (const eng::Transform* t = &o.transform; t; t = t->parent())
        if (t->gameObject().name == "ScreenCanvas") return true;
    return false;
}

struct ReadableGame : PlayedGame {
    ReadableGame() {
        world.Install<eng::Screen>().SetSize(kWidth, kHeight);
        Frames(2);
    }
    float PixelsPerUnit(const eng::GameObject& o) {
        const auto* rect = o.GetComponent<eng::RectTransform>();
        const auto c = rect->GetWorldCorners();
        return rect->rect().width > 0.0f ? (c[2].x - c[0].x) / rect->rect().width : 0.0f;
    }
    // Every problem of the texts the screen shows now.
    std::vector<std::string> Problems(const std::string& view) {
        std::vector<std::string> out;
        for (const eng::Text* text : world.FindObjectsOfType<eng::Text>()) {
            const eng::GameObject& o = text->gameObject();
            if (!o.activeInHierarchy() || !text->enabled || text->text.empty()) continue;
            if (!o.GetComponent<eng::RectTransform>() || !OnScreenLayer(o)) continue;
            const float px = text->fontSize * PixelsPerUnit(o);
            const std::string what = view + ": \"" + text->text + "\" (" + o.name + ")";
            if (px < 12.0f * kPixelsPerDp - 0.01f)
                out.push_back(what + " is " + std::to_string(px / kPixelsPerDp) + " sp");
            const eng::Image* back = Behind(o);
            if (!back) continue;
            const float need = px >= 18.0f * kPixelsPerDp ? 3.0f : 4.5f;
            const float ratio = Contrast(text->color, back->color);
            if (ratio < need)
                out.push_back(what + " has a contrast of " + std::to_string(ratio) + " on " +
                              back->gameObject().name);
        }
        return out;
    }
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(Readable, EveryTextOfTheBarAndThePanelsIsBigAndClearEnough) {
    ReadableGame g;
    ASSERT_TRUE(g.booted);
    g.SetMoney("1000000");
    g.Frames(2);
    std::vector<std::string> problems = g.Problems("bar");
    ASSERT_TRUE(g.Press("hud-tasks"));
    g.Frames(2);
    for (auto& p : g.Problems("tasks")) problems.push_back(p);
    g.ui().CloseUI();
    ASSERT_TRUE(g.Press("hud-levels"));
    g.Frames(2);
    for (auto& p : g.Problems("next level")) problems.push_back(p);
    g.ui().CloseUI();
    ItemID* station = g.BuildStation();
    ASSERT_NE(station, nullptr);
    g.Tap(station->gameObject());
    g.Frames(2);
    ASSERT_TRUE(g.ui().m_upgradePanel->activeSelf());
    for (auto& p : g.Problems("upgrade")) problems.push_back(p);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// With an empty wallet the upgrade button, the task rows' buttons and the next-level button are
// greyed; their texts stay as readable as on the coloured buttons.
TEST(Readable, TheTextsOfGreyedButtonsAreAsClearAsTheOthers) {
    ReadableGame g;
    ASSERT_TRUE(g.booted);
    g.SetMoney("1000");
    g.Frames(2);
    ItemID* station = g.BuildStation();
    ASSERT_NE(station, nullptr);
    g.SetMoney("0");
    g.Frames(2);
    const auto greyed = [](const eng::Image* button) {
        return button && button->color.r < 0.9f && button->color.r == button->color.g &&
               button->color.g == button->color.b;
    };
    std::vector<std::string> problems;
    g.Tap(station->gameObject());
    g.Frames(2);
    ASSERT_TRUE(g.ui().m_upgradePanel->activeSelf());
    EXPECT_TRUE(greyed(g.ui().m_upgradeBtn.get()));
    for (auto& p : g.Problems("upgrade, greyed")) problems.push_back(p);
    g.ui().CloseUI();
    ASSERT_TRUE(g.Press("hud-tasks"));
    g.Frames(2);
    int greyRows = 0;
    for (const OneTask* row : g.world.FindObjectsOfType<OneTask>())
        greyRows += greyed(row->m_btnimage.get()) ? 1 : 0;
    EXPECT_GT(greyRows, 0);
    for (auto& p : g.Problems("tasks, greyed")) problems.push_back(p);
    g.ui().CloseUI();
    ASSERT_TRUE(g.Press("hud-levels"));
    g.Frames(2);
    EXPECT_TRUE(greyed(g.ui().m_upgraedLevelBtn.get()));
    for (auto& p : g.Problems("next level, greyed")) problems.push_back(p);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

}  // namespace
