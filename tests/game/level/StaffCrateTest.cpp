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

}  // namespace
