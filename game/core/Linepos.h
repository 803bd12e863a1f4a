#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

// A standing spot: a queue spot for a waiting customer or an idle spot for a worker. Whoever
// stands on it marks it taken.
class Linepos : public eng::Component {
public:
    bool m_haveman = false;
    // For idle spots: the spot's position among the level's idle spots, set at level start.
    int m_lineindex = 0;
    // Editor marker only.
    eng::Color color{0.0f, 1.0f, 0.0f, 1.0f};
    float radius = 0.3f;

    // Someone stands on the spot now, or has left it.
    void Take() { m_haveman = true; }
    void Free() { m_haveman = false; }
};
