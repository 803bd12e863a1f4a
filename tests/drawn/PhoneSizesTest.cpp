// On a phone 360 dp across, every text of the game's screens is at least 12 sp and every button
// takes a finger in at least 48 dp each way, on a small phone (720x1280) and a tall one
// (1080x2400), measured on the laid-out rectangles. The world's own buttons (signs, crates) take
// touches in a grown area of their own and are not counted here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "tests/drawn/ShippedScreens.h"

namespace {

// The touch area of a button: every graphic under it that takes touches (its own picture and
// its invisible hit areas), short of the buttons nested in it.
void TouchArea(const ShippedScreens& s, const eng::Transform& t, const eng::Button& button,
               ShippedScreens::Box& area) {
    const eng::GameObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    if (const eng::Button* b = o.GetComponent<eng::Button>(); b && b != &button) return;
    ShippedScreens::Box box;
    if (const eng::Graphic* g = o.GetComponent<eng::Graphic>();
        g && g->enabled && g->raycastTarget && s.ScreenBox(o, box)) {
        area.x0 = std::min(area.x0, box.x0);
        area.y0 = std::min(area.y0, box.y0);
        area.x1 = std::max(area.x1, box.x1);
        area.y1 = std::max(area.y1, box.y1);
    }
    for (int i = 0; i < t.childCount(); ++i) TouchArea(s, *t.GetChild(i), button, area);
}

TEST(PhoneSizes, EveryTextAndEveryButtonOfEveryScreenIsBigEnoughOnASmallAndATallPhone) {
    struct Phone {
        int width, height;
    } phones[] = {{720, 1280}, {1080, 2400}};
    for (const Phone& phone : phones) {
        ShippedScreens s(phone.width, phone.height);
        ASSERT_TRUE(s.booted);
        const std::string size = std::to_string(phone.width) + "x" + std::to_string(phone.height);
        const float dp = s.PixelsPerDp();
        std::vector<std::string> problems;
        int buttons = 0;
        for (const ShippedScreens::View& view : ShippedScreens::Views()) {
            s.CloseAll();
            ASSERT_TRUE(view.open(s)) << view.name << " did not open at " << size;
            const std::string where = size + ", " + view.name + ": ";
            for (const eng::Text* text : s.Texts(view)) {
                const float sp = s.FontPixels(*text) / dp;
                if (sp < 12.0f - 0.01f) {
                    char line[64];
                    std::snprintf(line, sizeof line, " is %.1f sp", sp);
                    problems.push_back(where + "\"" + text->text + "\"" + line);
                }
            }
            for (const eng::Button* button : s.Buttons(view)) {
                ShippedScreens::Box area{1e9f, 1e9f, -1e9f, -1e9f};
                TouchArea(s, button->gameObject().transform, *button, area);
                ++buttons;
                const float w = (area.x1 - area.x0) / dp, h = (area.y1 - area.y0) / dp;
                if (w < 48.0f - 0.01f || h < 48.0f - 0.01f) {
                    char line[80];
                    std::snprintf(line, sizeof line, " takes touches in %.0f x %.0f dp", w, h);
                    problems.push_back(where + button->gameObject().name + line);
                }
            }
        }
        EXPECT_GT(buttons, 10) << size;
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_TRUE(problems.empty()) << all;
    }
}

}  // namespace
