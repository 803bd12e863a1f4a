/*
 * Finds the pieces of a room that stand too close to where people walk, or to a station or worker
 * box. Lanes turns the level's spots into straight lines, and PiecesInTheWay measures the
 * footprint of each standing piece against those lines and then against the boxes in m_allLocks.
 * The geometry is flat: height is dropped and world z becomes the y of a glm::vec2.
 */
#include "game/level/Walkways.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace {

// A piece's footprint on the floor: the rectangle its size covers, turned about y.
struct Rect {
    glm::vec2 lo, hi;
};

Rect Footprint(const LevelScene::Prop& p) {
    const float yaw = glm::radians(p.euler.y);
    // The box stays aligned to the axes and encloses the turned piece: a 4 by 1 piece at 90
    // degrees gets half sizes 0.5 and 2. The absolute values keep lo below hi for mirrored scales
    // and for any yaw.
    const float c = std::abs(std::cos(yaw)), s = std::abs(std::sin(yaw));
    const glm::vec2 half(0.5f * (c * std::abs(p.scale.x) + s * std::abs(p.scale.z)),
                         0.5f * (s * std::abs(p.scale.x) + c * std::abs(p.scale.z)));
    const glm::vec2 at(p.position.x, p.position.z);
    return {at - half, at + half};
}

Rect Around(const eng::Vec3& at, glm::vec2 half) {
    return {glm::vec2(at.x, at.z) - half, glm::vec2(at.x, at.z) + half};
}

bool Overlap(const Rect& a, const Rect& b, float gap) {
    return a.lo.x < b.hi.x + gap && b.lo.x < a.hi.x + gap && a.lo.y < b.hi.y + gap &&
           b.lo.y < a.hi.y + gap;
}

float PointToRect(glm::vec2 p, const Rect& r) {
    // On either axis at most one of the two differences is positive, and neither is when the point
    // lies within. For a rectangle from (0, 0) to (2, 2) the point (5, 1) gives (3, 0), so a
    // distance of 3.
    const glm::vec2 d = glm::max(glm::max(r.lo - p, p - r.hi), glm::vec2(0.0f));
    return glm::length(d);
}

float PointToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Two spots at the same place give a segment of no length; t = 0 then measures to that point
    // instead of dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

// Whether the segment from a to b crosses the rectangle (slab test).
bool Crosses(glm::vec2 a, glm::vec2 b, const Rect& r) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec2 d = b - a;
    // t0 to t1 is the part of the segment inside the slabs seen so far. From (-1, 1) to (3, 1)
    // against (0, 0) to (2, 2), x leaves 0.25 to 0.75, and y is parallel but within range, so it
    // crosses.
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(d[axis]) < 1e-9f) {
            if (a[axis] < r.lo[axis] || a[axis] > r.hi[axis]) return false;
            continue;
        }
        float u = (r.lo[axis] - a[axis]) / d[axis], v = (r.hi[axis] - a[axis]) / d[axis];
        // A segment running towards smaller coordinates meets hi before lo.
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

float SegmentToRect(glm::vec2 a, glm::vec2 b, const Rect& r) {
    if (Crosses(a, b, r)) return 0.0f;
    // When the two do not cross, the shortest distance involves an end of the segment or a corner
    // of the rectangle, so these six distances are enough.
    float best = std::min(PointToRect(a, r), PointToRect(b, r));
    const glm::vec2 corners[] = {r.lo, r.hi, {r.lo.x, r.hi.y}, {r.hi.x, r.lo.y}};
    for (const glm::vec2& c : corners) best = std::min(best, PointToSegment(c, a, b));
    return best;
}

std::string At(const std::string& list, size_t i) {
    return list + "/" + std::to_string(i);
}

struct Spot {
    std::string what;
    eng::Vec3 at;
};

void Join(const std::vector<Spot>& from, const std::vector<Spot>& to,
          std::vector<Walkways::Lane>& out) {
    for (const Spot& a : from)
        for (const Spot& b : to) out.push_back({a.what, b.what, a.at, b.at});
}

// A station's body around its box position, and a worker box.
constexpr glm::vec2 kStationHalf{0.8f, 0.6f};
constexpr glm::vec2 kWorkerBoxHalf{0.5f, 0.5f};

}  // namespace

eng::Vec3 Walkways::ServingSpot(const LevelScene::Box& b) {
    switch (b.m_dir) {
        case MachineDir::up:
            return b.position + eng::Vec3(0, 0, kServeDistance);
        case MachineDir::down:
            return b.position - eng::Vec3(0, 0, kServeDistance);
        case MachineDir::right:
            return b.position + eng::Vec3(kServeDistance, 0, 0);
        case MachineDir::left:
            return b.position - eng::Vec3(kServeDistance, 0, 0);
    }
    // A direction outside the four leaves the spot on the box itself.
    return b.position;
}

std::vector<Walkways::Lane> Walkways::Lanes(const LevelScene& s) {
    std::vector<Spot> queue, idle, customers, workers, serving, appear;
    for (size_t i = 0; i < s.m_customerLinePos.size(); ++i)
        queue.push_back({At("m_customerLinePos", i), s.m_customerLinePos[i]});
    for (size_t i = 0; i < s.m_doctorIdlePos.size(); ++i)
        idle.push_back({At("m_doctorIdlePos", i), s.m_doctorIdlePos[i]});
    for (size_t i = 0; i < s.m_pairPos.size(); ++i) {
        customers.push_back({At("m_pairPos", i) + "/m_cusPos", s.m_pairPos[i].m_cusPos});
        workers.push_back({At("m_pairPos", i) + "/m_wokerPos", s.m_pairPos[i].m_wokerPos});
    }
    if (s.m_firstwoker) appear.push_back({"m_firstwoker", s.m_firstwoker->position});
    for (size_t i = 0; i < s.m_allLocks.size(); ++i) {
        const LevelScene::Box& b = s.m_allLocks[i];
        if (b.m_isDoctor)
            appear.push_back({At("m_allLocks", i), b.position});
        else
            serving.push_back({At("m_allLocks", i) + " serving spot", ServingSpot(b)});
    }
    // An empty list yields no lanes for its joins. With 2 queue spots, 3 idle spots, 2 pairs, 2
    // places to appear and 2 stations this makes 2 + 4 + 2 + 6 + 6 + 6 + 4 = 30 lanes.
    std::vector<Lane> lanes;
    Join({{"m_cusInitPos", s.m_cusInitPos}}, queue, lanes);
    Join(queue, customers, lanes);
    Join(customers, {{"m_cusEndpos", s.m_cusEndpos}}, lanes);
    Join(appear, idle, lanes);
    Join(idle, workers, lanes);
    Join(idle, serving, lanes);
    Join(workers, serving, lanes);
    return lanes;
}

std::vector<std::string> Walkways::PiecesInTheWay(const LevelScene& s) {
    std::vector<std::string> out;
    const std::vector<Lane> lanes = Lanes(s);
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const LevelScene::Prop& p = s.objects[i];
        if (p.walk == LevelScene::Walk::Floor || std::abs(p.scale.y) <= kFlat) continue;
        const std::string piece = At("objects", i) + " (" + p.name + ")";
        const Rect foot = Footprint(p);
        for (const Lane& lane : lanes) {
            // The clearance is 0.45, so a footprint 0.4 from the lane is reported and one 0.5 away
            // is not.
            if (SegmentToRect({lane.a.x, lane.a.z}, {lane.b.x, lane.b.z}, foot) < kLaneClearance) {
                out.push_back(piece + " stands in the way from " + lane.from + " to " + lane.to);
                // The first blocked lane is enough. The check against the boxes still runs, so one
                // piece adds at most two problems.
                break;
            }
        }
        for (size_t k = 0; k < s.m_allLocks.size(); ++k) {
            const LevelScene::Box& b = s.m_allLocks[k];
            const Rect body = Around(b.position, b.m_isDoctor ? kWorkerBoxHalf : kStationHalf);
            if (Overlap(foot, body, kStationClearance)) {
                out.push_back(piece + " stands on the " +
                              std::string(b.m_isDoctor ? "worker box" : "station") + " of " +
                              At("m_allLocks", k));
                break;
            }
        }
    }
    return out;
}
