// The first-time guide on the shipped level 0: a hand shows the first four actions in turn, each
// step ends when the player does it (by touches on the screen only), and once done it never
// comes back, also after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/log/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/core/Info.h"
#include "game/level/UnlockFirst.h"
#include "game/ui/FirstGuide.h"
#include "game/ui/SignUI.h"
#include "tests/fixtures/Finger.h"
#include "tests/fixtures/GameTestWorld.h"
#include "tests/fixtures/TempDir.h"

using fixture::Finger;
using fixture::TempDir;

namespace {

struct Box {
    glm::vec2 min{0.0f}, max{0.0f};
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The shipped game on a save file, headless.
struct Game {
    eng::World world;
    bool booted = false;
    Finger finger{world};

    explicit Game(const std::string& save) {
        eng::Log::Clear();
        eng::Log::SetEcho(false);
        GameOptions options;
        options.savePath = save;
        options.seed = 2;
        options.contentRoot = std::string(IDLEWARD_SOURCE_DIR) + "/content";
        booted = BootGame(world, options);
        if (booted) world.RunSeconds(1.0);
    }
    ~Game() { eng::Log::SetEcho(true); }

    FirstGuide& guide() { return *world.FindObjectOfType<FirstGuide>(); }
    LevelData& level() { return *LevelData::Find(world); }
    eng::KeyValueStore& store() { return world.Get<eng::KeyValueStore>(); }
    UIManager& ui() { return *UIManager::instance; }
    bool HandShows() { return guide().m_hand && guide().m_hand->activeInHierarchy(); }
    ItemID* Station() {
        for (const auto& list : level().m_machineObjs)
            if (!list.empty() && list.front()) return list.front().get();
        return nullptr;
    }

    // The screen rectangle of a widget, in pixels (y up); a world sign's is projected.
    Box ScreenBox(const eng::GameObject& go) {
        const auto c = go.GetComponent<eng::RectTransform>()->GetWorldCorners();
        bool onWorld = false;
        for (const eng::Transform* t = &go.transform; t; t = t->parent()) {
            const eng::Canvas* canvas = t->gameObject().GetComponent<eng::Canvas>();
            onWorld =
                onWorld || (canvas && canvas->renderMode == eng::Canvas::RenderMode::WorldSpace);
        }
        Box b{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec3& corner : c) {
            glm::vec2 p(corner);
            if (onWorld) {
                const glm::vec3 s = finger.Camera().WorldToScreenPoint(corner);
                p = {s.x, s.y};
            }
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }
    Box Hand() { return ScreenBox(*guide().m_hand); }
    glm::vec2 Fingertip() {
        const Box b = Hand();
        return {(b.min.x + b.max.x) * 0.5f, b.max.y};
    }
    glm::vec2 OnScreen(const eng::GameObject& go) {
        const glm::vec3 p = finger.Camera().WorldToScreenPoint(go.transform.position());
        return {p.x, p.y};
    }

    // The hand shows with its fingertip just under `point`, bobbing, clear of every text.
    void ExpectPointsAt(glm::vec2 point, const std::vector<const eng::GameObject*>& texts) {
        ASSERT_TRUE(HandShows());
        const float scale = guide().m_hand->transform.lossyScale().y;
        float nearest = 1e9f, farthest = -1e9f;
        // Over one bob, the fingertip stays under the point, between the gap and the gap plus
        // the bob's height, and moves.
        for (int frame = 0; frame < 120; ++frame) {
            world.RunFrames(1);
            ASSERT_TRUE(HandShows()) << "frame " << frame;
            const glm::vec2 tip = Fingertip();
            EXPECT_NEAR(tip.x, point.x, 1.0f);
            const float below = point.y - tip.y;
            nearest = std::min(nearest, below);
            farthest = std::max(farthest, below);
            for (const eng::GameObject* text : texts) {
                if (!text->activeInHierarchy()) continue;
                EXPECT_FALSE(Hand().Overlaps(ScreenBox(*text)))
                    << "the hand covers \"" << text->GetComponent<eng::Text>()->text << "\"";
            }
        }
        EXPECT_GE(nearest, FirstGuide::kGap * scale - 1.0f);
        EXPECT_LE(farthest, (FirstGuide::kGap + FirstGuide::kBob) * scale + 1.0f);
        EXPECT_GT(farthest - nearest, FirstGuide::kBob * scale * 0.8f) << "the hand moves";
    }

    // A tap on the shop's floor near the bottom left, beside everything that can be bought or
    // opened and beside the upgrade panel.
    void TapElsewhere() {
        const eng::Screen& screen = world.Get<eng::Screen>();
        const glm::vec2 p{float(screen.width()) * 0.08f, float(screen.height()) * 0.1f};
        const auto panel = UIManager::instance->m_panelRect->GetWorldCorners();
        ASSERT_FALSE(UIManager::instance->m_upgradePanel->activeInHierarchy() &&
                     p.y >= panel[0].y && p.y <= panel[1].y)
            << "the tap would land on the panel";
        finger.TouchAt(p);
    }
};

const eng::GameObject* TextOf(const eng::Ref<eng::Text>& t) {
    return t ? &t->gameObject() : nullptr;
}

TEST(FirstGuide, PlayedThroughByTouchesOnANewGameAndGoneAfterARestart) {
    TempDir dir;
    const std::string save = dir.File("save.db");
    {
        Game g(save);
        ASSERT_TRUE(g.booted);
        LevelData& level = g.level();
        ASSERT_FALSE(level.m_unlockFisrt.empty());
        eng::Ref<UnlockFirst> area = level.m_unlockFisrt.front();
        ASSERT_TRUE(area);

        // 1. Buy the first area: the hand is under it, clear of its price.
        EXPECT_EQ(g.guide().step(), FirstGuide::kBuyArea);
        EXPECT_FALSE(g.store().HasKey(FirstGuide::kStepKey)) << "nothing written before a step";
        g.ExpectPointsAt(g.OnScreen(area->gameObject()), {TextOf(area->m_upUI->m_text)});
        g.TapElsewhere();
        g.world.RunFrames(10);
        EXPECT_EQ(g.guide().step(), FirstGuide::kBuyArea) << "a tap elsewhere changes nothing";
        EXPECT_FALSE(area->bought());
        EXPECT_EQ(g.store().GetString("Money"), "20");
        g.finger.Tap(area->gameObject());
        ASSERT_TRUE(!area || area->bought()) << "bought areas go";
        EXPECT_EQ(g.guide().step(), FirstGuide::kOpenCrate);
        EXPECT_EQ(g.store().GetInt(FirstGuide::kStepKey), FirstGuide::kOpenCrate);

        // 2. Open its crate.
        const auto crate =
            std::find_if(level.m_allLocks.begin(), level.m_allLocks.end(),
                         [](const auto& b) { return b && b->gameObject().activeInHierarchy(); });
        ASSERT_NE(crate, level.m_allLocks.end());
        UnlockBox* box = crate->get();
        g.ExpectPointsAt(g.OnScreen(box->gameObject()), {});
        g.TapElsewhere();
        g.world.RunFrames(10);
        EXPECT_EQ(g.guide().step(), FirstGuide::kOpenCrate);
        EXPECT_FALSE(box->opened());
        EXPECT_EQ(g.store().GetString("Money"), "10");
        g.finger.Tap(box->gameObject());
        g.world.RunSeconds(1.0);
        ItemID* station = g.Station();
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(g.guide().step(), FirstGuide::kOpenPanel);

        // 3. Open the machine's upgrade panel.
        g.ExpectPointsAt(g.OnScreen(station->gameObject()), {});
        g.TapElsewhere();
        g.world.RunFrames(10);
        EXPECT_EQ(g.guide().step(), FirstGuide::kOpenPanel);
        g.finger.Tap(station->gameObject());
        ASSERT_TRUE(g.ui().m_upgradePanel->activeInHierarchy());
        EXPECT_EQ(g.guide().step(), FirstGuide::kPressUpgrade);

        // 4. Press Upgrade: the hand is under the button, clear of its label, price and time.
        const auto button = [&g] {
            const auto c = g.ui().m_btnRect->GetWorldCorners();
            return glm::vec2((c[0].x + c[3].x) * 0.5f, c[0].y);
        };
        const eng::GameObject& upgrade = g.ui().m_btnRect->gameObject();
        std::vector<const eng::GameObject*> texts = {
            TextOf(g.ui().m_needMoney), TextOf(g.ui().m_affordIn), TextOf(g.ui().m_profitNum)};
        for (int i = 0; i < upgrade.transform.childCount(); ++i) {
            const eng::GameObject& child = upgrade.transform.GetChild(i)->gameObject();
            if (child.GetComponent<eng::Text>()) texts.push_back(&child);
        }
        g.ExpectPointsAt(button(), texts);
        // A tap beside the panel closes it (as always); the step stays, and the hand goes back
        // to the machine to open it again.
        g.world.RunSeconds(1.0);
        g.TapElsewhere();
        ASSERT_FALSE(g.ui().m_upgradePanel->activeInHierarchy());
        EXPECT_EQ(g.guide().step(), FirstGuide::kPressUpgrade);
        g.ExpectPointsAt(g.OnScreen(station->gameObject()), {});
        g.finger.Tap(station->gameObject());
        ASSERT_TRUE(g.ui().m_upgradePanel->activeInHierarchy());
        // Patients pay until the grade is affordable (well within two minutes of play).
        for (int s = 0; s < 120 && SaveManager::instance->MyMoney() <
                                       level.GetInfo(station, Info::m_upgradeNeedNum);
             ++s)
            g.world.RunSeconds(1.0);
        ASSERT_GE(SaveManager::instance->MyMoney(), level.GetInfo(station, Info::m_upgradeNeedNum));
        g.ExpectPointsAt(button(), texts);
        EXPECT_EQ(g.guide().step(), FirstGuide::kPressUpgrade);
        ASSERT_TRUE(g.finger.Press("upgrade"));
        EXPECT_EQ(level.GetInfo2(station, Info::m_level), 2.0f);
        EXPECT_EQ(g.guide().step(), FirstGuide::kDone);
        EXPECT_FALSE(g.HandShows());
        EXPECT_EQ(g.store().GetInt(FirstGuide::kStepKey), FirstGuide::kDone);
        g.world.RunSeconds(2.0);
        EXPECT_FALSE(g.HandShows());
    }
    // A restart on the same save: no hand, however long the game runs.
    Game again(save);
    ASSERT_TRUE(again.booted);
    for (int s = 0; s < 5; ++s) {
        again.world.RunSeconds(1.0);
        EXPECT_FALSE(again.HandShows()) << "second " << s;
    }
    EXPECT_EQ(again.guide().step(), FirstGuide::kDone);
}

// Saves as they stand before the game starts.
TEST(FirstGuide, WhereASavedGameStartsIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> keys;
        int step;  // the step the guide is at once the level runs
        bool written;
    };
    const std::vector<std::pair<std::string, int>> areaAndCrate = {
        {"firstlock_show00", 1}, {"firstlock00", 1}, {"boxlock_show00", 1}, {"boxlock00", 1}};
    auto with = [](std::vector<std::pair<std::string, int>> keys,
                   std::pair<std::string, int> more) {
        keys.push_back(std::move(more));
        return keys;
    };
    const Case cases[] = {
        {"a new game", {}, FirstGuide::kBuyArea, false},
        {"a game from before the guide with its first area bought",
         {{"level", 0}, {"firstlock_show00", 1}, {"firstlock00", 1}},
         FirstGuide::kDone,
         false},
        {"a game from before the guide on a later level", {{"level", 1}}, FirstGuide::kDone, false},
        {"a guide stopped at its second step whose crate was opened since",
         with(areaAndCrate, {"guide.step", 1}), FirstGuide::kOpenPanel, true},
        {"a guide stopped at the upgrade panel", with(areaAndCrate, {"guide.step", 3}),
         FirstGuide::kPressUpgrade, true},
        {"a step no version writes", {{"guide.step", 9}}, FirstGuide::kDone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string save = dir.File("save.db");
        {
            eng::KeyValueStore store;
            ASSERT_TRUE(store.Open(save).ok());
            store.SetString("Money", "20");
            for (const auto& [key, value] : c.keys) store.SetInt(key, value);
            ASSERT_TRUE(store.Commit());
        }
        Game g(save);
        ASSERT_TRUE(g.booted);
        EXPECT_EQ(g.guide().step(), c.step);
        EXPECT_EQ(g.HandShows(), c.step != FirstGuide::kDone);
        EXPECT_EQ(g.store().HasKey(FirstGuide::kStepKey), c.written);
    }
}

}  // namespace
