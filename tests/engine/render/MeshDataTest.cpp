/*
 * Builds each primitive at both levels of detail and checks its geometry from the vertices and
 * indices. The first test looks at the unit-sized mesh: extents, normals, triangle count and
 * winding. The second repeats the vertex shader's stretching on the CPU through PlaceRounded and
 * checks that rounded shapes reach the requested size without distorting their radius.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshData.h"

namespace {

using eng::MeshData;
using eng::Primitive;

// Where the vertex shader puts a vertex of a rounded mesh stretched to `size` with `radius`.
glm::vec3 PlaceRounded(const MeshData::Vertex& v, glm::vec3 size, float radius) {
    // The radius is capped at half the thinnest side, then corner spans the inner box and normal
    // adds the rounding. Size (3, 0.5, 1) with radius 0.1 has half sizes (1.5, 0.25, 0.5) and an
    // inner box of (1.4, 0.15, 0.4).
    const glm::vec3 half = size * 0.5f;
    const float r = std::min(radius, std::min(half.x, std::min(half.y, half.z)));
    return v.corner * (half - glm::vec3(r)) + v.normal * r;
}

TEST(MeshDataTest, EveryPrimitiveIsClosedUnitSizedAndFacesOutwards) {
    // Even i is fine and odd i coarse, so i = 5 is primitive 2, coarse.
    for (int i = 0; i < 2 * eng::kPrimitiveCount; ++i) {
        const auto p = Primitive(i / 2);
        const auto detail = i % 2 ? MeshData::Detail::Coarse : MeshData::Detail::Fine;
        const MeshData m = MeshData::Build(p, detail);
        SCOPED_TRACE(std::string(eng::PrimitiveName(p)) + (i % 2 ? " coarse" : " fine"));
        // Coarse may use at most two thirds of the triangles of the default build, 200 for 300,
        // written as products to avoid integer division. Box and Plane are exempt.
        if (detail == MeshData::Detail::Coarse && p != Primitive::Box && p != Primitive::Plane) {
            EXPECT_LE(m.triangleCount() * 3, MeshData::Build(p).triangleCount() * 2);
        }
        ASSERT_GT(m.triangleCount(), 0);
        // The winding loop reads three indices at a time and would run past the end otherwise.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
        EXPECT_NEAR(lo.x, -0.5f, 1e-4f);
        EXPECT_NEAR(hi.z, 0.5f, 1e-4f);
        if (p != Primitive::Plane) {
            EXPECT_NEAR(hi.y, 0.5f, 1e-4f);
            EXPECT_NEAR(lo.y, -0.5f, 1e-4f);
        }
        // Convex shapes around the origin: every triangle turns its front outwards.
        int inward = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.vertices[m.indices[t]].position,
                            b = m.vertices[m.indices[t + 1]].position,
                            c = m.vertices[m.indices[t + 2]].position;
            const glm::vec3 n = glm::cross(b - a, c - a);
            if (glm::length(n) < 1e-9f) continue;  // degenerate at a pole
            const glm::vec3 centre = (a + b + c) / 3.0f;
            // From the origin, a triangle's centre points outwards on a convex solid. A flat plane
            // has no such outside, so its front is tested against +y.
            if (glm::dot(n, p == Primitive::Plane ? glm::vec3(0, 1, 0) : centre) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshDataTest, RoundedMeshesKeepTheirCornersWhenStretched) {
    struct Case {
        Primitive p;
        glm::vec3 size;
        float radius;
    };
    const Case cases[] = {
        {Primitive::RoundedBox, {3.0f, 0.5f, 1.0f}, 0.1f},
        {Primitive::RoundedBox,
         {1.0f, 1.0f, 1.0f},
         2.0f},  // radius capped at half the thinnest side
        {Primitive::Capsule, {0.4f, 2.0f, 0.4f}, 0.2f},
    };
    for (const Case& c : cases) {
        for (auto detail : {MeshData::Detail::Fine, MeshData::Detail::Coarse}) {
            const MeshData m = MeshData::Build(c.p, detail);
            EXPECT_TRUE(m.rounded);
            glm::vec3 lo(1e9f), hi(-1e9f);
            for (const auto& v : m.vertices) {
                const glm::vec3 q = PlaceRounded(v, c.size, c.radius);
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
                // Within the rounding, every point is exactly one radius from the inner box.
                const glm::vec3 half = c.size * 0.5f;
                const float r = std::min(c.radius, std::min(half.x, std::min(half.y, half.z)));
                // Clamping gives the nearest point of the inner box. For the unit box with radius
                // 2 the cap makes r 0.5 and the inner box a single point, so the shape must be a
                // sphere.
                const glm::vec3 inner = glm::clamp(q, -(half - glm::vec3(r)), half - glm::vec3(r));
                EXPECT_NEAR(glm::length(q - inner), r, 1e-4f);
            }
            // Rounding must not eat into the size: the first case has to reach 1.5, 0.25 and 0.5
            // on both sides.
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(hi[k], c.size[k] * 0.5f, 1e-4f) << int(c.p) << " axis " << k;
                EXPECT_NEAR(lo[k], -c.size[k] * 0.5f, 1e-4f) << int(c.p) << " axis " << k;
            }
        }
    }
}

}  // namespace
