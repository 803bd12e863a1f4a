// A staff crate granted by a task stands on an idle spot; the doctors idling on the spots beside
// it stand clear of it, in every shipped clinic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/core/Linepos.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/level/UnlockBox.h"
#include "game/wallet/SaveKeys.h"
#include "tests/fixtures/BuiltShop.h"
#include "tests/fixtures/ShippedScenes.h"

using fixture::BuiltShop;
using fixture::kShippedScenes;
using fixture::ShippedScene;

namespace {

// The doctors' bodies are 0.58 m across; a hand's width more keeps the two apart on screen.
constexpr float kDoctorHalfWidth = 0.29f;
constexpr float kGap = 0.1f;

TEST(StaffCrate, EveryDoctorIdlingBesideOneStandsClearOfIt) {
    for (const ShippedScene& scene : kShippedScenes) {
        SCOPED_TRACE(scene.name);
        BuiltShop shop(scene.level, 0.0, 3);
        ASSERT_TRUE(shop.booted);
        if (scene.square) {
            Gamemanager::instance->方形排列 = true;
            Gamemanager::instance->LoadCurLevel();
            shop.world.RunFrames(2);
        }
        ASSERT_EQ(shop.world.sceneName(), scene.name);
        const LevelData* level = LevelData::Find(shop.world);
        ASSERT_NE(level, nullptr);
        eng::GameObject* crate = shop.world.Instantiate(Gamemanager::instance->m_boxpre);
        ASSERT_NE(crate, nullptr);
        const auto* box = crate->GetComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The crate stands unturned on its spot: its footprint's half size and its offset.
        const glm::vec3 half = box->size * 0.5f;
        const glm::vec3 offset = box->center;
        const auto& spots = level->m_doctorIdlePos;
        ASSERT_GE(spots.size(), 2u);
        for (size_t i = 0; i < spots.size(); ++i) {
            const glm::vec3 at = spots[i]->transform().position() + offset;
            for (size_t j = 0; j < spots.size(); ++j) {
                if (j == i) continue;
                const glm::vec3 doctor = spots[j]->transform().position();
                const float dx = std::max(std::fabs(doctor.x - at.x) - half.x, 0.0f);
                const float dz = std::max(std::fabs(doctor.z - at.z) - half.z, 0.0f);
                EXPECT_GE(std::sqrt(dx * dx + dz * dz), kDoctorHalfWidth + kGap)
                    << "a crate on idle spot " << i << " and a doctor on spot " << j;
            }
        }
    }
}

// Every staff crate a task granted and the player has not opened yet is back when the level
// loads: on its saved spot, even a taken one (the saved spot is where it stood); with a spot the
// level does not have, on the first free one, and when none is free, by the first spot, as a new
// crate stands when every spot is taken. None of them is lost.
TEST(StaffCrate, EveryGrantedCrateNotYetOpenedIsBackWhenTheLevelLoads) {
    BuiltShop shop(0, 0.0, 3);
    ASSERT_TRUE(shop.booted);
    const LevelData* level = LevelData::Find(shop.world);
    ASSERT_NE(level, nullptr);
    const int spots = int(level->m_doctorIdlePos.size());
    ASSERT_GE(spots, 2);
    // A crate on a spot the level does not have (it finds spot 0 free), one on each spot (the
    // one on spot 0 shares it), and one more on a spot the level does not have: every spot is
    // taken by then.
    std::vector<int> saved{spots + 7};
    for (int i = 0; i < spots; ++i) saved.push_back(i);
    saved.push_back(-1);
    eng::KeyValueStore& store = shop.world.Get<eng::KeyValueStore>();
    const int L = level->关卡id;
    store.SetInt(SaveKeys::Key(SaveKeys::kTotalWokerNum, L), int(saved.size()));
    for (size_t j = 0; j < saved.size(); ++j) {
        store.SetInt(SaveKeys::Key(SaveKeys::kAddWokerShowBox, L, int(j)), 1);
        store.SetInt(SaveKeys::Key(SaveKeys::kAddWokerUnlockBox, L, int(j)), 0);
        store.SetInt(SaveKeys::Key(SaveKeys::kAddWokerShowIndex, L, int(j)), saved[j]);
    }
    Gamemanager::instance->LoadCurLevel();
    shop.world.RunFrames(60);
    const LevelData* loaded = LevelData::Find(shop.world);
    ASSERT_NE(loaded, nullptr);
    std::vector<int> found(saved.size(), 0);
    for (const UnlockBox* box : shop.world.FindObjectsOfType<UnlockBox>()) {
        if (!box->m_isDoctor || !box->gameObject().activeInHierarchy()) continue;
        if (box->m_addindex < 0 || size_t(box->m_addindex) >= saved.size()) continue;
        ++found[size_t(box->m_addindex)];
        const auto& idle = loaded->m_doctorIdlePos;
        const int at = saved[size_t(box->m_addindex)];
        // On its own spot when the level has it; on (or by) the first spot otherwise.
        const Linepos* expected = idle[at >= 0 && at < spots ? size_t(at) : 0].get();
        const glm::vec3 p = box->transform().position(), q = expected->transform().position();
        EXPECT_NEAR(p.x, q.x, 1e-3f) << "crate " << box->m_addindex;
        EXPECT_NEAR(p.z, q.z, 1e-3f) << "crate " << box->m_addindex;
    }
    for (size_t j = 0; j < saved.size(); ++j)
        EXPECT_EQ(found[j], 1) << "crate " << j << " saved on spot " << saved[j];
}

}  // namespace
