#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

// Marks the root of a character (a body and a head as child objects with MeshRenderers) whose
// meshes bob and sway while it walks and breathe while it stands idle. The motion is applied
// by the renderer to what it draws only: the transforms the game sees never move.
class CharacterLook : public Component {
public:
    float bobHeight = 0.07f;   // how high each step lifts the character
    float stepRate = 2.4f;     // steps per second while walking
    float swayDegrees = 5.0f;  // side-to-side roll while walking
    float breathe = 0.025f;    // vertical swelling while idle (fraction of the height)
    float blendRate = 8.0f;    // how fast walking and standing blend into each other (per second)

    // Moves the motion on by dt and blends it towards the animator's state; the renderer calls
    // it once per frame while the animator runs (a switched-off animator freezes the pose).
    void Advance(float dt, bool walking, bool idle);
    float walkWeight() const { return walkWeight_; }
    float idleWeight() const { return idleWeight_; }

    // The render-time motion now, in the character's local space (origin at its feet).
    glm::mat4 Pose() const;
    // A fixed phase per character, so that a crowd does not bob in step.
    float phase() const;

private:
    float walkWeight_ = 0.0f;
    float idleWeight_ = 0.0f;
    double time_ = 0.0;  // seconds of motion so far
};

}  // namespace eng
