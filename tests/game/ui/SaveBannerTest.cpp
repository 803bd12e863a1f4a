// The banner shown while the save cannot be written lies across the screen just under the
// heads-up bar, clear of it at every screen shape, and under the panels, which cover it while
// they are open.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/store/LastingCopy.h"
#include "engine/ui/Text.h"
#include "tests/fixtures/DiskSandbox.h"
#include "tests/fixtures/PlayedGame.h"
#include "tests/fixtures/TempDir.h"

using fixture::FixtureContent;
using fixture::PlayedGame;
using fixture::TempDir;

namespace {

namespace box = DiskSandbox;

// Both corners are kept rather than a size, so with y up a box lies above another when its bottom
// is greater than the other's top.
struct Box {
    float left, bottom, right, top;  // screen pixels, y up
};

// Corner 0 is the bottom left and corner 2 the top right, so two of the four corners are enough as
// long as the object is not rotated.
Box ScreenBox(const eng::GameObject& o) {
    const auto c = o.GetComponent<eng::RectTransform>()->GetWorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The objects under root in drawing order (depth first, children in order).
void DrawOrder(const eng::Transform& root, std::vector<const eng::GameObject*>* out) {
    // The parent goes in before its children, so a larger index in the list means drawn later and
    // therefore on top.
    out->push_back(&root.gameObject());
    for (const eng::Transform* child : root.children()) DrawOrder(*child, out);
}

// Returns an empty string when the banner is placed well, or the first fault found as text. The
// caller runs it inside a child process and can only bring a string back, so it uses no test
// macros.
std::string CheckBanner(PlayedGame& g, int width, int height) {
    g.world.Get<eng::Screen>().SetSize(width, height);
    // The new size has to pass through frames before corners are read, or the boxes would still
    // belong to the previous shape.
    g.Frames(2);
    const eng::GameObject* banner = g.world.Find("SaveTrouble");
    if (!banner) return "no banner";
    const Box b = ScreenBox(*banner);
    if (b.left < 0.0f || b.right > float(width) || b.bottom < 0.0f || b.top > float(height))
        return "the banner leaves the screen";
    // Every part of the heads-up bar ends above the banner.
    for (const char* part : {"hud-tasks-slot", "hud-levels-slot", "MoneyTextPill",
                             "DiamondTextPill", "hud-settings"}) {
        const eng::GameObject* o = g.world.Find(part);
        if (!o) return std::string("no ") + part;
        // Children are measured too, because one may hang below its parent's own rectangle.
        // Touching counts as reaching: a part with its bottom at 900 fails against a banner top of
        // 900.
        for (const eng::Transform* t : o->transform.children()) {
            if (ScreenBox(t->gameObject()).bottom <= b.top)
                return std::string("the banner reaches ") + part + "/" + t->gameObject().name;
        }
        if (ScreenBox(*o).bottom <= b.top) return std::string("the banner reaches ") + part;
    }
    std::vector<const eng::GameObject*> order;
    DrawOrder(g.world.Find("ScreenCanvas")->transform, &order);
    // An object that is not under the canvas gets the list's size as its index, so a banner
    // outside it would count as drawn over every listed panel.
    const auto at = [&order](const eng::GameObject* o) {
        return std::find(order.begin(), order.end(), o) - order.begin();
    };
    for (const eng::GameObject* panel :
         {g.ui().m_taskPanel.get(), g.ui().m_upgradePanel.get(), g.ui().m_nextlevelPanel.get(),
          g.world.Find("SettingsPanel")}) {
        if (!panel) return "a panel is missing";
        if (at(panel) < at(banner)) return panel->name + " is drawn under the banner";
    }
    return "";
}

TEST(SaveBanner, LiesUnderTheHeadsUpBarAndUnderThePanelsAtEveryScreenShape) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no file modes";
#endif
    const TempDir dir;
    const std::string save = dir.File("save.db");
    {
        eng::KeyValueStore s;
        ASSERT_TRUE(s.Open(save).ok());
    }
    const std::string folder = dir.path.string();
    const std::string result = box::InChild([&] {
        if (std::string e = box::PlayReadOnlySave(folder, save, FixtureContent::root); !e.empty())
            return e;
        PlayedGame g(save);
        if (!g.booted) return std::string("the game did not start");
        const struct {
            int width, height;
        } screens[] = {{540, 960}, {1080, 1920}, {1080, 2400}, {1200, 1600}, {720, 1280}};
        for (const auto& s : screens) {
            if (std::string e = CheckBanner(g, s.width, s.height); !e.empty())
                return std::to_string(s.width) + "x" + std::to_string(s.height) + ": " + e;
        }
        return std::string();
    });
    if (box::IsSkip(result)) GTEST_SKIP() << result;
    EXPECT_EQ(result, "");
}

// The page keeps a copy of the save in the browser's database: while that copy fails, the same
// banner says why (with the last line saying whether the game keeps trying), and it goes when
// the copy goes through again.
TEST(SaveBanner, TellsOfAFailingLastingCopyUntilItGoesThrough) {
    PlayedGame g;
    ASSERT_TRUE(g.booted);
    const auto banner = [&g]() -> std::string {
        const eng::GameObject* text = g.world.Find("SaveTroubleText");
        return text ? text->GetComponent<eng::Text>()->text : "(none)";
    };
    g.Frames(2);
    EXPECT_EQ(banner(), "(none)");
    eng::LastingCopy& copy = g.world.Install<eng::LastingCopy>();
    const struct {
        const char* trouble;
        bool retrying;
        const char* lastLine;
    } cases[] = {
        {"The browser's storage for this page is full.", true, "saves it as soon as it can"},
        {"The browser refuses to store it.", true, "saves it as soon as it can"},
        {"This browser's storage could not be read.", false, "nothing of this game will be kept"},
    };
    for (const auto& c : cases) {
        copy.trouble = c.trouble;
        copy.retrying = c.retrying;
        g.Frames(2);
        const std::string text = banner();
        EXPECT_NE(text.find("Your progress cannot be saved."), std::string::npos) << text;
        EXPECT_NE(text.find(c.trouble), std::string::npos) << text;
        EXPECT_NE(text.find(c.lastLine), std::string::npos) << text;
        EXPECT_EQ(CheckBanner(g, 1080, 2400), "") << c.trouble;
    }
    copy.trouble.clear();
    g.Frames(2);
    EXPECT_EQ(banner(), "(none)");
}

}  // namespace
