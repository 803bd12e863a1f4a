#pragma once

#include "engine/scene/Component.h"

// Turns its object every frame so that the object's forward axis points along the line of
// sight from the main camera through the object, with world up as up.
class Lookcamera : public eng::Component {
public:
    void Update() override;
};
