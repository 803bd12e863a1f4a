/*
 * Checks the data side of the graphics components, without drawing anything: primitive names, mesh
 * placement and visibility, particle bursts, the light and the character's pose. Most checks set
 * public fields, then read back a matrix or a list of values. Time comes from two sources: bursts
 * are read at the world clock, which RunFrames moves on, while the character's pose moves on only
 * by the seconds handed to Advance.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/CharacterLook.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleBurst.h"
#include "engine/graphics/Primitive.h"
#include "engine/scene/World.h"

namespace {

using eng::Primitive;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The fourth component is 1, so the matrix's translation applies to the point as well as its
// rotation and scale.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

TEST(PrimitiveTest, NamesRoundTripAndUnknownNamesAreRefused) {
    std::set<std::string_view> seen;
    // Relies on the enum's values running from 0 to kPrimitiveCount - 1 without gaps.
    for (int i = 0; i < eng::kPrimitiveCount; ++i) {
        const auto p = Primitive(i);
        const std::string_view name = eng::PrimitiveName(p);
        ASSERT_FALSE(name.empty());
        // insert reports false for a name already in the set, so two primitives sharing a name
        // fail here.
        EXPECT_TRUE(seen.insert(name).second) << name;
        Primitive back = Primitive::Plane;
        ASSERT_TRUE(eng::PrimitiveFromName(name, back));
        EXPECT_EQ(back, p);
    }
    Primitive untouched = Primitive::Cone;
    for (const char* bad : {"", "Box", "cube", "rounded box"}) {
        EXPECT_FALSE(eng::PrimitiveFromName(bad, untouched)) << bad;
        // A failed lookup leaves the output argument alone, so a caller can preset a default and
        // keep it.
        EXPECT_EQ(untouched, Primitive::Cone);
    }
}

TEST(MeshRendererTest, MeshToWorldAppliesParentsThenOffsetRotationAndSize) {
    eng::World world;
    auto* parent = world.CreateObject("parent");
    parent->transform.SetLocalPosition({10, 0, 0});
    parent->transform.SetLocalScale(glm::vec3(2.0f));
    auto* obj = world.CreateObject("machine", &parent->transform);
    obj->transform.SetLocalPosition({1, 0, 0});
    auto* r = obj->AddComponent<eng::MeshRenderer>(Primitive::Box);
    r->offset = {0, 0.5f, 0};
    r->size = {1, 2, 3};
    // The size is applied along the mesh's own axes before this turn, which is why the 3 along z
    // ends up along world x below.
    r->rotation = {0, 90, 0};  // the mesh's +z turns to +x

    const glm::mat4 m = r->MeshToWorld();
    // Centre: parent (10) + 2 * (1 + 0, 0.5, 0).
    ExpectNear(Apply(m, {0, 0, 0}), {12, 1, 0});
    // The unit mesh's +z face (size 3 along z) points along world +x after the turn: 2 * 3 * 0.5.
    ExpectNear(Apply(m, {0, 0, 0.5f}), {15, 1, 0});
    // Its top (size 2 along y): 1 + 2 * 2 * 0.5.
    ExpectNear(Apply(m, {0, 0.5f, 0}), {12, 3, 0});

    r->rounding = 0.1f;
    // The parent's scale of 2 reaches the corner radius too: 0.1 becomes 0.2.
    EXPECT_NEAR(r->WorldRounding(), 0.2f, 1e-5f);
}

TEST(MeshRendererTest, VisibleOnlyWhenShownEnabledAndNotFullyClear) {
    eng::World world;
    auto* parent = world.CreateObject("parent");
    auto* r = world.CreateObject("child", &parent->transform)->AddComponent<eng::MeshRenderer>();
    EXPECT_TRUE(r->visible());

    // Only the parent is switched off; the child's own flags stay on, so visibility has to look up
    // the hierarchy.
    parent->SetActive(false);
    EXPECT_FALSE(r->visible());
    parent->SetActive(true);

    r->enabled = false;
    EXPECT_FALSE(r->visible());
    r->enabled = true;

    // Zero alpha hides the mesh altogether, while the 0.5 set next makes it visible again but
    // transparent.
    r->SetMaterial(eng::Material::Of({1, 0, 0, 0}));
    EXPECT_FALSE(r->visible());
    r->SetColor({1, 0, 0, 0.5f});
    EXPECT_TRUE(r->visible());
    EXPECT_TRUE(r->material().transparent());
    EXPECT_EQ(r->material().color, (eng::Color{1, 0, 0, 0.5f}));
}

class ParticleBurstTest : public ::testing::Test {
protected:
    eng::World world;
    eng::ParticleBurst* burst = nullptr;

    // Bursts start at the object's position plus the offset, here (3, 0.5, -2), with 12 particles
    // living half a second. The tests below rely on these numbers.
    void SetUp() override {
        auto* obj = world.CreateObject("unlock area");
        obj->transform.SetPosition({3, 0, -2});
        burst = obj->AddComponent<eng::ParticleBurst>(eng::ParticleBurst::Style::Puff,
                                                      eng::Color::White(), 12);
        burst->offset = {0, 0.5f, 0};
        burst->duration = 0.5f;
    }

    std::vector<eng::ParticleBurst::Particle> Now() const {
        std::vector<eng::ParticleBurst::Particle> out;
        burst->Particles(world.clock().now(), out);
        return out;
    }
};

TEST_F(ParticleBurstTest, PlayRecordsTheBurstWhereTheObjectIsThen) {
    EXPECT_EQ(burst->playCount(), 0);
    EXPECT_TRUE(Now().empty());
    // Some frames pass first, so the start time compared below is not simply the clock's initial
    // value.
    world.RunFrames(3);
    burst->Play();
    ASSERT_EQ(burst->shots().size(), 1u);
    EXPECT_EQ(burst->playCount(), 1);
    ExpectNear(burst->shots()[0].origin, {3, 0.5f, -2});
    EXPECT_EQ(burst->shots()[0].startTicks, world.clock().now());

    // Moving the object afterwards does not drag the running burst along.
    burst->transform().SetPosition({100, 0, 0});
    world.RunFrames(6);  // 0.05 s
    const auto particles = Now();
    ASSERT_EQ(particles.size(), 12u);
    for (const auto& p : particles) {
        EXPECT_LT(glm::length(p.position - glm::vec3(3, 0.5f, -2)), 1.0f);
        EXPECT_GT(p.size, 0.0f);
        EXPECT_GT(p.color.a, 0.0f);
    }
}

TEST_F(ParticleBurstTest, PuffSpreadsAndFadesThenEnds) {
    burst->Play();
    world.RunFrames(6);
    const auto early = Now();
    // Six frames are 0.05 s, so frames run at 120 per second: 6 + 36 = 42 frames make 0.35 s, and
    // the 20 further on make 62, about 0.52 s.
    world.RunFrames(36);  // 0.35 s in
    const auto late = Now();
    ASSERT_EQ(early.size(), late.size());
    // Compares particle i with itself at a later time, so the order of the list must hold from one
    // reading to the next.
    for (size_t i = 0; i < early.size(); ++i) {
        const glm::vec3 o = burst->shots()[0].origin;
        EXPECT_GT(glm::length(late[i].position - o), glm::length(early[i].position - o));
        EXPECT_LT(late[i].color.a, early[i].color.a);
    }
    EXPECT_TRUE(burst->playing(world.clock().now()));
    world.RunFrames(20);  // past 0.5 s
    EXPECT_FALSE(burst->playing(world.clock().now()));
    EXPECT_TRUE(Now().empty());
    EXPECT_EQ(burst->playCount(), 1);
}

TEST_F(ParticleBurstTest, OverlappingBurstsAddUpAndOldOnesArePrunedOnPlay) {
    burst->Play();
    // 12 frames are 0.1 s, well inside the first burst's 0.5 s, so both bursts run together and
    // give 2 * 12 particles.
    world.RunFrames(12);
    burst->Play();
    world.RunFrames(1);
    EXPECT_EQ(Now().size(), 24u);
    // One more second ends both bursts. The third Play then removes them and leaves only its own
    // shot, while playCount still counts the removed ones.
    world.RunFrames(120);
    burst->Play();
    EXPECT_EQ(burst->shots().size(), 1u);
    EXPECT_EQ(burst->playCount(), 3);
}

TEST_F(ParticleBurstTest, SparklesRiseThenFall) {
    burst->style = eng::ParticleBurst::Style::Sparkle;
    // The burst must outlive the 212 frames run below. At the fixture's 0.5 s the list would be
    // empty by then, and the last loop would pass without checking a particle.
    burst->duration = 2.0f;
    burst->Play();
    const float start = burst->shots()[0].origin.y;
    world.RunFrames(12);
    // Starting this low makes an empty particle list fail the comparison below.
    float highest = -1e9f;
    for (const auto& p : Now()) highest = std::max(highest, p.position.y);
    EXPECT_GT(highest, start);
    world.RunFrames(200);  // 1.77 s: gravity has won
    for (const auto& p : Now()) EXPECT_LT(p.position.y, start);
}

TEST(LightTest, InstallIsIdempotentAndDirectionIsNormalised) {
    eng::World world;
    EXPECT_EQ(world.Find<eng::Light>(), nullptr);
    eng::Light& a = world.Install<eng::Light>();
    a.intensity = 0.3f;
    // A second Install hands back the existing light with its settings, so it does not reset the
    // intensity.
    eng::Light& b = world.Install<eng::Light>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(world.Find<eng::Light>(), &a);
    EXPECT_FLOAT_EQ(b.intensity, 0.3f);

    a.direction = {0, -3, 4};
    // The length of (0, -3, 4) is 5, which gives -0.6 and 0.8. A zero vector has no direction to
    // scale, and straight down is used in its place.
    ExpectNear(a.unitDirection(), {0, -0.6f, 0.8f});
    a.direction = {0, 0, 0};
    ExpectNear(a.unitDirection(), {0, -1, 0});
}

TEST(CharacterLookTest, StandsStillUntilTheAnimatorSaysWalkOrIdle) {
    eng::World world;
    auto* look = world.CreateObject("doctor")->AddComponent<eng::CharacterLook>();
    for (float dt : {0.0f, 0.3f, 1.4f}) {
        look->Advance(dt, false, false);
        ExpectNear(Apply(look->Pose(), {0, 1, 0}), {0, 1, 0});
    }
}

TEST(CharacterLookTest, WalkingBobsUpwardsWithinItsHeightAndSways) {
    eng::World world;
    auto* look = world.CreateObject("patient")->AddComponent<eng::CharacterLook>();
    look->Advance(0.05f, true, false);
    // 0.05 s * 8 = 0.4. The full second that follows would reach far beyond 1, so the weight is
    // capped there.
    EXPECT_NEAR(look->walkWeight(), 0.4f, 1e-5f);  // blends in at 8 per second
    look->Advance(1.0f, true, false);
    EXPECT_FLOAT_EQ(look->walkWeight(), 1.0f);

    // One second of walking in 5 ms steps, fine enough to catch the bob close to its top. The foot
    // point shows the lift, and the point one unit up shows the sideways lean.
    float lowest = 1e9f, highest = -1e9f, maxSide = 0.0f;
    for (int i = 0; i < 200; ++i) {
        look->Advance(0.005f, true, false);
        const glm::vec3 feet = Apply(look->Pose(), {0, 0, 0});
        const glm::vec3 head = Apply(look->Pose(), {0, 1, 0});
        lowest = std::min(lowest, feet.y);
        highest = std::max(highest, feet.y);
        maxSide = std::max(maxSide, std::fabs(head.x));
    }
    EXPECT_GE(lowest, -1e-5f);
    EXPECT_LE(highest, look->bobHeight + 1e-5f);
    EXPECT_GT(highest, look->bobHeight * 0.9f);
    EXPECT_GT(maxSide, 0.05f);  // about sin(5 degrees)

    // Without Advance (a frozen animator) the pose holds.
    const glm::mat4 held = look->Pose();
    // Reading the pose does not move time on; only Advance does.
    EXPECT_EQ(look->Pose(), held);

    // Stopping blends back to standing still, and idle only breathes (no lift, no sway).
    look->Advance(1.0f, false, true);
    EXPECT_FLOAT_EQ(look->walkWeight(), 0.0f);
    EXPECT_FLOAT_EQ(look->idleWeight(), 1.0f);
    for (float dt : {0.1f, 0.8f, 1.1f}) {
        // The steps add up, so the breathing is sampled at three different moments. It may stretch
        // the head upwards by at most breathe, with the feet staying on the ground.
        look->Advance(dt, false, true);
        const glm::vec3 feet = Apply(look->Pose(), {0, 0, 0});
        const glm::vec3 head = Apply(look->Pose(), {0, 1, 0});
        ExpectNear(feet, {0, 0, 0});
        EXPECT_NEAR(head.x, 0.0f, 1e-5f);
        EXPECT_GE(head.y, 1.0f - 1e-5f);
        EXPECT_LE(head.y, 1.0f + look->breathe + 1e-5f);
    }
}

}  // namespace
