#pragma once

#include "engine/scene/Component.h"

// The info pop-up of the upgrade panel ("+1 Station"): once armed it rises for its lifetime,
// then shrinks away.
class InfoSign : public eng::Component {
public:
    bool m_init = false;
    float m_timer = 0.0f;
    float m_time = 0.0f;
    // Rising speed in local units per second.
    float m_speed = 0.0f;

    void InitData(float time, float speed);

    void Update() override;
};
