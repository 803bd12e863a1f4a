#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using tweentest::ExpectNear;
using Points = std::vector<glm::vec3>;

float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

const std::vector<Points> kShapes = {
    {{0, 0, 0}, {1, 0, 0}},
    {{0, 0, 0}, {1, 2, 1}, {2, 0, 2}},
    {{0, 0, 0}, {0.2f, 3, -1}, {5, 1, 4}, {5, 1, 4.5f}, {-2, -2, 0}},
    {{1, 1, 1}, {1, 1, 1}, {3, 1, 1}},  // a repeated point
};

TEST(CatmullRomPath, PassesThroughEveryPointInOrder) {
    for (const Points& pts : kShapes) {
        eng::CatmullRomPath path;
        path.Build(pts);
        float previous = -1.0f;
        for (size_t k = 0; k < pts.size(); ++k) {
            const float u = path.FractionAt(k);
            EXPECT_GE(u, previous);
            previous = u;
            ExpectNear(path.Evaluate(u), pts[k]);
            if (k + 1 < pts.size()) {
                ExpectNear(path.SpanPoint(k, 0.0f), pts[k]);
                ExpectNear(path.SpanPoint(k, 1.0f), pts[k + 1]);
            }
        }
        EXPECT_EQ(path.FractionAt(0), 0.0f);
        EXPECT_EQ(path.FractionAt(pts.size() - 1), 1.0f);
        EXPECT_EQ(path.Evaluate(1.0f), pts.back());
    }
}

TEST(CatmullRomPath, BendsSmoothlyBetweenPointsInsteadOfCuttingCorners) {
    const Points pts = {{0, 0, 0}, {1, 2, 1}, {2, 0, 2}};
    eng::CatmullRomPath path;
    path.Build(pts);
    // Halfway along the first span the curve bulges off the straight chord...
    EXPECT_GT(DistanceToSegment(path.SpanPoint(0, 0.5f), pts[0], pts[1]), 0.1f);
    // ...and through the middle point it runs level, not in a kink.
    const glm::vec3 before = path.SpanPoint(0, 0.99f), after = path.SpanPoint(1, 0.01f);
    EXPECT_NEAR(before.y, after.y, 1e-3f);
    // Collinear, evenly spaced points give a straight, even line.
    path.Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    ExpectNear(path.Evaluate(0.25f), {0.5f, 0, 0});
    ExpectNear(path.Evaluate(0.8f), {1.6f, 0, 0});
}

// The ratio of the longest to the shortest of 200 equal steps along the curve.
template <class F>
float StepSpread(F pointAt) {
    float lo = 1e9f, hi = 0.0f;
    glm::vec3 previous = pointAt(0.0f);
    for (int i = 1; i <= 200; ++i) {
        const glm::vec3 p = pointAt(float(i) / 200.0f);
        lo = std::min(lo, glm::length(p - previous));
        hi = std::max(hi, glm::length(p - previous));
        previous = p;
    }
    return hi / lo;
}

TEST(CatmullRomPath, EqualFractionsCoverRoughlyEqualDistances) {
    // A short span followed by a long one: by curve parameter the speed differs several-fold;
    // through the length table (10 samples a span) it stays within a few tens of percent.
    eng::CatmullRomPath path;
    path.Build({{0, 0, 0}, {1, 1, 0}, {10, 1, 3}});
    const float byParameter = StepSpread([&](float u) {
        const float s = u * 2.0f;
        return s >= 2.0f ? path.SpanPoint(1, 1.0f) : path.SpanPoint(size_t(s), s - float(int(s)));
    });
    const float byLength = StepSpread([&](float u) { return path.Evaluate(u); });
    EXPECT_GT(byParameter, 3.0f);
    EXPECT_LT(byLength, 1.5f);
}

TEST(CatmullRomPath, DegenerateInputsStayPut) {
    eng::CatmullRomPath path;
    path.Build({});
    EXPECT_EQ(path.Evaluate(0.5f), glm::vec3(0.0f));
    path.Build({{1, 2, 3}});
    EXPECT_EQ(path.Evaluate(0.5f), glm::vec3(1, 2, 3));
    path.Build({{1, 2, 3}, {1, 2, 3}});
    EXPECT_EQ(path.Evaluate(0.5f), glm::vec3(1, 2, 3));
    EXPECT_EQ(path.length(), 0.0f);
}

using PathTween = tweentest::TweenWorld;

TEST_F(PathTween, FollowsTheCurveFromTheCurrentPositionThroughItsPointsInWorldSpace) {
    eng::GameObject* parent = world.CreateObject("parent");
    parent->transform.SetLocalPosition({10, 0, 0});
    parent->transform.SetLocalScale(glm::vec3(2.0f));
    eng::GameObject* o = world.CreateObject("o", &parent->transform);
    o->transform.SetPosition({5, 5, 5});
    // Symmetric about its middle point, so that point is reached at half time.
    tweens.Path(*o, {{1, 2, 1}, {2, 0, 2}}, 1.0f).SetEase(eng::Ease::Linear);
    o->transform.SetPosition({0, 0, 0});  // where it really starts
    eng::CatmullRomPath expected;
    expected.Build({{0, 0, 0}, {1, 2, 1}, {2, 0, 2}});
    ASSERT_NEAR(expected.FractionAt(1), 0.5f, 1e-5f);
    for (int i = 1; i <= 10; ++i) {
        world.Frame(0.1);
        ExpectNear(o->transform.position(), expected.Evaluate(float(i) / 10.0f), 1e-4f);
    }
    ExpectNear(o->transform.position(), {2, 0, 2}, 1e-5f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(PathTween, PassesThroughEachPointAtItsShareOfTheLength) {
    const Points pts = {{0, 0, 0}, {0.2f, 3, -1}, {5, 1, 4}, {-2, -2, 0}};
    eng::CatmullRomPath curve;
    curve.Build(pts);
    std::vector<glm::vec3> seen;
    obj->AddComponent<eng::Component>();
    tweens.Path(*obj, {pts.begin() + 1, pts.end()}, 1.0f).SetEase(eng::Ease::Linear);
    for (int i = 0; i < 1000; ++i) {
        world.Frame(0.001);
        seen.push_back(obj->transform.position());
    }
    for (const glm::vec3& p : pts) {
        float nearest = 1e9f;
        for (const glm::vec3& s : seen) nearest = std::min(nearest, glm::length(s - p));
        EXPECT_LT(nearest, 0.02f) << p.x << "," << p.y << "," << p.z;
    }
}

}  // namespace
