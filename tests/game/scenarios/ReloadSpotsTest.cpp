// After a reload, the restored workers and worker boxes of the shipped level 0 come back each on a
// spot of its own: nobody stands in anybody else while at rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actors/WokerAI.h"
#include "game/level/UnlockBox.h"
#include "game/wallet/SaveKeys.h"
#include "tests/fixtures/BusyShop.h"

using fixture::BusyShop;

namespace {

// One thing standing on the floor in one frame, a worker or a worker box, rebuilt every frame from
// live positions.
struct Body {
    glm::vec3 at;
    bool still;
};

// Each case writes the save keys of a level already played, loads the scene again so that start-up
// restores from them, then looks at every pair of bodies in each of 600 frames (5 s at 120 frames
// a second).
TEST(ReloadSpots, RestoredWorkersAndBoxesNeverRestOnOneSpot) {
    struct Case {
        const char* what;
        int grantOpened;  // -1: no grant; 1: the granted worker was bought; 0: its box stands
    };
    for (const Case c : {Case{"areas and boxes only", -1}, Case{"a granted worker", 1},
                         Case{"a granted box not yet opened", 0}}) {
        SCOPED_TRACE(c.what);
        BusyShop shop(0, 1, 5, false);
        ASSERT_TRUE(shop.booted);
        eng::KeyValueStore& s = shop.store();
        const LevelData* level = LevelData::Find(shop.world);
        ASSERT_NE(level, nullptr);
        // Both flags are set for every area, shown and opened, so none is left half unlocked.
        for (size_t i = 0; i < level->m_unlockFisrt.size(); ++i) {
            s.SetInt(SaveKeys::Key(SaveKeys::kFirstLockShow, 0, int(i)), 1);
            s.SetInt(SaveKeys::Key(SaveKeys::kFirstLock, 0, int(i)), 1);
        }
        for (size_t i = 0; i < level->m_allLocks.size(); ++i) {
            s.SetInt(SaveKeys::Key(SaveKeys::kBoxLockShow, 0, int(i)), 1);
            s.SetInt(SaveKeys::Key(SaveKeys::kBoxLock, 0, int(i)), 1);
        }
        if (c.grantOpened >= 0) {
            s.SetInt(SaveKeys::Key(SaveKeys::kTotalWokerNum, 0), 1);
            s.SetInt(SaveKeys::Key(SaveKeys::kAddWokerShowBox, 0, 0), 1);
            s.SetInt(SaveKeys::Key(SaveKeys::kAddWokerUnlockBox, 0, 0), c.grantOpened);
            // The box was granted when the first two spots were taken.
            s.SetInt(SaveKeys::Key(SaveKeys::kAddWokerShowIndex, 0, 0), 2);
        }
        // The keys must be written before this load. The level pointer above was found before it
        // and served only to count the locks.
        shop.world.LoadScene("level0");

        std::vector<glm::vec3> last;
        int overlaps = 0;
        std::string example;
        for (int frame = 0; frame < 5 * 120; ++frame) {
            shop.world.RunFrames(1);
            std::vector<Body> bodies;
            std::vector<glm::vec3> now;
            for (const auto& ref : Gamemanager::instance->m_wokers) {
                if (const WokerAI* w = ref.get()) now.push_back(w->transform().position());
            }
            for (size_t i = 0; i < now.size(); ++i) {
                // Workers are matched to the previous frame by list index. On the first frame
                // there is nothing to compare with, so none counts as still. Under 0.0001 a frame
                // is about 0.012 a second, far below walking.
                const bool still = i < last.size() && glm::distance(now[i], last[i]) < 1e-4f;
                bodies.push_back({now[i], still});
            }
            for (const UnlockBox* box : shop.world.FindObjectsOfType<UnlockBox>())
                bodies.push_back({box->transform().position(), true});
            for (size_t i = 0; i < bodies.size(); ++i) {
                for (size_t j = i + 1; j < bodies.size(); ++j) {
                    // Height is left out: the y of these 2D points is the world z.
                    const glm::vec2 a(bodies[i].at.x, bodies[i].at.z);
                    const glm::vec2 b(bodies[j].at.x, bodies[j].at.z);
                    if (bodies[i].still && bodies[j].still && glm::distance(a, b) < 0.5f) {
                        // Only the first overlap is described, but each pair counts again in every
                        // frame it lasts.
                        if (!overlaps++) {
                            example = "frame " + std::to_string(frame) + ": (" +
                                      std::to_string(a.x) + ", " + std::to_string(a.y) + ") and (" +
                                      std::to_string(b.x) + ", " + std::to_string(b.y) + ")";
                        }
                    }
                }
            }
            last = now;
        }
        EXPECT_EQ(overlaps, 0) << "first at " << example;
        size_t workers = 0;
        for (const auto& ref : Gamemanager::instance->m_wokers) workers += ref ? 1 : 0;
        // Three workers when the granted one was bought, otherwise two. Without this count, a
        // reload that restored nobody would pass the overlap check.
        EXPECT_EQ(workers, size_t(2 + (c.grantOpened == 1)));
    }
}

}  // namespace
