#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

// A tuft of hair cut off a customer: it falls along a curve and vanishes after its lifetime,
// wherever it is on the way.
class Hair : public eng::Component {
public:
    // Starts the fall from world position pos to tartpos; the tuft lives _time seconds.
    void StartTodie(float _time, const glm::vec3& pos, const glm::vec3& tartpos);
    // Stops the fall where it is, shrinks the tuft away and destroys it.
    void Die();

    void Update() override;

private:
    bool startdir = false;
    float time = 0.0f;
    float m_timer = 0.0f;
};
