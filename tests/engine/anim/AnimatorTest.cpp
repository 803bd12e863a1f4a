/*
 * Checks that an animator keeps bool parameters apart by their exact names and holds on to them
 * while it is switched off.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/World.h"

namespace {

TEST(Animator, KeepsEachNamedBoolApart) {
    eng::World world;
    auto* anim = world.CreateObject("walker")->AddComponent<eng::Animator>();
    EXPECT_FALSE(anim->GetBool("walk"));  // never set
    EXPECT_FALSE(anim->HasParameter("walk"));
    struct Step {
        const char* name;
        bool value;
        bool walk, idle;
    };
    // Each row sets one bool and gives the expected state of both: after walk, idle and then
    // walk=false, walk is false and idle is still true. The last row repeats a value, which must
    // change nothing.
    const Step steps[] = {
        {"walk", true, true, false},   {"idle", true, true, true},    {"walk", false, false, true},
        {"idle", false, false, false}, {"idle", false, false, false},
    };
    for (const Step& s : steps) {
        anim->SetBool(s.name, s.value);
        EXPECT_EQ(anim->GetBool("walk"), s.walk) << s.name << "=" << s.value;
        EXPECT_EQ(anim->GetBool("idle"), s.idle) << s.name << "=" << s.value;
    }
    EXPECT_TRUE(anim->HasParameter("walk"));
    EXPECT_EQ(anim->parameters().size(), 2u);
    EXPECT_FALSE(anim->GetBool("Walk"));  // names are exact
}

TEST(Animator, SwitchedOffItKeepsItsParameters) {
    eng::World world;
    eng::GameObject* station = world.CreateObject("station");
    auto* anim = station->AddComponent<eng::Animator>();
    anim->SetBool("walk", true);
    anim->enabled = false;
    // Frames run while the animator is disabled, so the value has to survive the world's updates
    // and not just the switch.
    world.RunFrames(2);
    EXPECT_FALSE(anim->isActiveAndEnabled());
    EXPECT_TRUE(anim->GetBool("walk"));
    anim->enabled = true;
    EXPECT_TRUE(anim->isActiveAndEnabled());
    EXPECT_EQ(station->GetComponent<eng::Animator>(), anim);
}

}  // namespace
