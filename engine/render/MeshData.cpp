/*
 * Generates the vertex and index lists of the unit primitives in plain memory; nothing here
 * touches OpenGL. Build turns the wanted detail into step counts, runs the one generator for the
 * primitive and hands its result to FixWinding. The generators append through Add and Quad and
 * mostly leave the triangle order to that last pass, which derives it from the normals. Vertices
 * are repeated wherever the normal or the corner changes, so that flat faces and split halves stay
 * distinct.
 */
#include "engine/render/MeshData.h"

#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Steps around cylinders, cones, spheres and capsules, and over one rounded edge of a box, for
// the fine and the coarse version of each mesh.
struct Tessellation {
    int segments;
    int rings;
    int edgeSteps;
};
// Both ring counts are even because Sphere takes ring rings / 2 as the equator: 5 of 10 lies at
// half of kPi, while an odd count would put the capsule's split beside it.
constexpr Tessellation kFine{20, 10, 3};
constexpr Tessellation kCoarse{12, 6, 1};  // steps around in fours: the mesh reaches its full width

using V = MeshData::Vertex;

uint32_t Add(MeshData& m, const glm::vec3& p, const glm::vec3& n,
             const glm::vec3& c = glm::vec3(0.0f)) {
    m.vertices.push_back({p, n, c});
    return uint32_t(m.vertices.size() - 1);
}

void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Makes every triangle wind counter-clockwise seen from the side its normals point to.
void FixWinding(MeshData& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const V& a = m.vertices[m.indices[t]];
        const V& b = m.vertices[m.indices[t + 1]];
        const V& c = m.vertices[m.indices[t + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The normals are summed since they differ on curved parts. For the box face at x = -0.5
        // the first triangle's cross product points to +x while the normals sum to (-3, 0, 0): the
        // dot product is -3 and two indices swap. A triangle without area gives 0 and keeps the
        // order it was built with.
        if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Four vertices per face, 24 in all, because the three faces that meet at a corner need different
// normals.
MeshData Box() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = s;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            uint32_t idx[4];
            const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p(0.0f);
                p[axis] = s;
                p[u] = cu[k];
                p[v] = cv[k];
                idx[k] = Add(m, p * 0.5f, n, p);
            }
            Quad(m, idx[0], idx[1], idx[2], idx[3]);
        }
    }
    return m;
}

// A cube-sphere whose grid is split in the middle of every face: each half takes the corner of
// its side, so the middle strips become the flat faces and the outer ones the rounded edges.
MeshData RoundedBox(const Tessellation& t) {
    const int kHalf = t.edgeSteps;
    const int kN = 2 * kHalf + 2;
    const float r = MeshData::kReferenceRadius;
    MeshData m;
    m.rounded = true;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const uint32_t base = uint32_t(m.vertices.size());
            for (int j = 0; j < kN; ++j) {
                for (int i = 0; i < kN; ++i) {
                    const auto coord = [kHalf](int k, float& side) {
                        // With kHalf = 3, indices 0 to 3 run from -1 to 0 on the negative side and
                        // 4 to 7 from 0 to 1 on the positive one. Indices 3 and 4 share a
                        // direction but belong to different corners.
                        side = k <= kHalf ? -1.0f : 1.0f;
                        return k <= kHalf ? -1.0f + float(k) / kHalf : float(k - kHalf - 1) / kHalf;
                    };
                    float su = 0, sv = 0;
                    glm::vec3 dir(0.0f), corner(0.0f);
                    dir[axis] = s;
                    dir[u] = coord(i, su);
                    dir[v] = coord(j, sv);
                    corner[axis] = s;
                    corner[u] = su;
                    corner[v] = sv;
                    const glm::vec3 n = glm::normalize(dir);
                    // In the middle of a face n is the axis itself, so the point lies 0.4 + 0.1 =
                    // 0.5 from the centre. Along an edge both faces compute the same directions,
                    // so they meet without a gap although they share no vertices.
                    Add(m, corner * (0.5f - r) + n * r, n, corner);
                }
            }
            for (int j = 0; j + 1 < kN; ++j) {
                for (int i = 0; i + 1 < kN; ++i) {
                    const uint32_t a = base + uint32_t(j * kN + i);
                    Quad(m, a, a + 1, a + 1 + kN, a + kN);
                }
            }
        }
    }
    return m;
}

// Latitude rings from the top pole to the bottom one; `split` duplicates the equator so that
// the two halves can take the top and bottom corners (a capsule).
MeshData Sphere(bool split, const Tessellation& t) {
    const int kRings = t.rings, kSegments = t.segments;
    MeshData m;
    m.rounded = split;
    std::vector<int> ringStart;
    int rows = 0;
    for (int ring = 0; ring <= kRings; ++ring) {
        const int copies = split && ring == kRings / 2 ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            const float lat = kPi * float(ring) / kRings;  // 0 at the top
            const float cornerY =
                split ? (ring < kRings / 2 || (ring == kRings / 2 && copy == 0) ? 1.0f : -1.0f)
                      : 0.0f;
            ringStart.push_back(int(m.vertices.size()));
            // The last vertex repeats the first after a full turn, so a row holds kSegments + 1 of
            // them and the quads below need no wrap-around.
            for (int k = 0; k <= kSegments; ++k) {
                const float lon = 2.0f * kPi * float(k) / kSegments;
                const glm::vec3 n(std::sin(lat) * std::cos(lon), std::cos(lat),
                                  std::sin(lat) * std::sin(lon));
                const glm::vec3 corner(0.0f, cornerY, 0.0f);
                // At unit size a capsule is a ball: its halves meet at the equator.
                Add(m, n * 0.5f, n, corner);
            }
            ++rows;
        }
    }
    for (int row = 0; row + 1 < rows; ++row) {
        const uint32_t a0 = uint32_t(ringStart[size_t(row)]),
                       b0 = uint32_t(ringStart[size_t(row + 1)]);
        // This order is already counter-clockwise from outside, and has to be: between a capsule's
        // two equator rows the quads have no area at unit size, so FixWinding cannot judge them.
        // They become the straight side once the vertex shader moves the halves apart.
        for (int k = 0; k < kSegments; ++k) Quad(m, a0 + k, a0 + k + 1, b0 + k + 1, b0 + k);
    }
    return m;
}

// A fan around a centre vertex. The rim has its own vertices because the cap's normal is (0, ny,
// 0), unlike that of the side it closes.
void Disc(MeshData& m, float y, float ny, int kSegments) {
    const uint32_t centre = Add(m, {0, y, 0}, {0, ny, 0});
    const uint32_t first = uint32_t(m.vertices.size());
    for (int k = 0; k <= kSegments; ++k) {
        const float a = 2.0f * kPi * float(k) / kSegments;
        Add(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0});
    }
    for (int k = 0; k < kSegments; ++k)
        m.indices.insert(m.indices.end(), {centre, first + k, first + k + 1});
}

MeshData Cylinder(const Tessellation& t) {
    const int kSegments = t.segments;
    MeshData m;
    const uint32_t first = uint32_t(m.vertices.size());
    for (int k = 0; k <= kSegments; ++k) {
        const float a = 2.0f * kPi * float(k) / kSegments;
        const glm::vec3 n(std::cos(a), 0, std::sin(a));
        Add(m, {0.5f * n.x, 0.5f, 0.5f * n.z}, n);
        Add(m, {0.5f * n.x, -0.5f, 0.5f * n.z}, n);
    }
    for (uint32_t k = 0; k < uint32_t(kSegments); ++k) {
        // Top and bottom vertices alternate, so step k starts at 2k: for k = 1 the top pair is 2
        // and 4, the bottom pair 3 and 5.
        const uint32_t t0 = first + 2 * k, b0 = t0 + 1, t1 = t0 + 2, b1 = t0 + 3;
        Quad(m, t0, t1, b1, b0);
    }
    Disc(m, 0.5f, 1.0f, kSegments);
    Disc(m, -0.5f, -1.0f, kSegments);
    return m;
}

MeshData Cone(const Tessellation& t) {
    const int kSegments = t.segments;
    MeshData m;
    // Also the height of the side's normal before scaling: the side falls along (0.5 cos a, -1,
    // 0.5 sin a), whose dot product with (cos a, slope, sin a) is 0.5 - slope, zero for this
    // value.
    const float slope = 0.5f;  // radius over height
    for (int k = 0; k < kSegments; ++k) {
        const float a0 = 2.0f * kPi * float(k) / kSegments,
                    a1 = 2.0f * kPi * float(k + 1) / kSegments;
        const float am = 0.5f * (a0 + a1);
        const auto n = [&](float a) {
            return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        };
        // The tip has no single normal, so each segment gets its own apex vertex that faces the
        // segment's middle angle.
        const uint32_t apex = Add(m, {0, 0.5f, 0}, n(am));
        const uint32_t b0 = Add(m, {0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, n(a0));
        const uint32_t b1 = Add(m, {0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, n(a1));
        m.indices.insert(m.indices.end(), {apex, b0, b1});
    }
    Disc(m, -0.5f, -1.0f, kSegments);
    return m;
}

MeshData Plane() {
    MeshData m;
    const glm::vec3 n(0, 1, 0);
    const uint32_t a = Add(m, {-0.5f, 0, -0.5f}, n, {-1, 0, -1});
    const uint32_t b = Add(m, {0.5f, 0, -0.5f}, n, {1, 0, -1});
    const uint32_t c = Add(m, {0.5f, 0, 0.5f}, n, {1, 0, 1});
    const uint32_t d = Add(m, {-0.5f, 0, 0.5f}, n, {-1, 0, 1});
    Quad(m, a, b, c, d);
    return m;
}

}  // namespace

MeshData MeshData::Build(Primitive primitive, Detail detail) {
    const Tessellation& t = detail == Detail::Fine ? kFine : kCoarse;
    MeshData m;
    switch (primitive) {
        case Primitive::Box:
            m = Box();
            break;
        case Primitive::RoundedBox:
            m = RoundedBox(t);
            break;
        case Primitive::Cylinder:
            m = Cylinder(t);
            break;
        case Primitive::Sphere:
            m = Sphere(false, t);
            break;
        case Primitive::Capsule:
            m = Sphere(true, t);
            break;
        case Primitive::Cone:
            m = Cone(t);
            break;
        case Primitive::Plane:
            m = Plane();
            break;
    }
    FixWinding(m);
    return m;
}

}  // namespace eng
