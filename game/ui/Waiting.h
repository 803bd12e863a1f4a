#pragma once

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {
class Image;
}

// The wait bar over a station: while a worker takes a crop it grows in, fills over the
// collection time (starting a tenth full, so it is full a tenth early) and shrinks away.
class Waiting : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::Image> fillImg;
    bool loading = false;
    bool m_isworld = false;
    bool m_higher = false;
    float curtime = 0.0f;
    float tartime = 0.0f;
    // Extra height of a raised bar.
    float m_higherY = 0.5f;
    eng::Color org;
    eng::Color targetColor;
    glm::vec3 m_orgscale{1.0f};

    // Binds the bar to its station; the bar starts hidden.
    void Init(eng::GameObject* tar, bool isworld);
    // Shows the bar and fills it over t seconds (restarting a run under way).
    void LoadNow(float t);
    // Raised bar (for tall stations).
    void Higher(bool value) { m_higher = value; }
    void SetJump();
    void Pause() { loading = false; }
    void GoOn() { loading = true; }

    void Update() override;

private:
    void Place();
};
