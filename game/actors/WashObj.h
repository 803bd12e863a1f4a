#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// A washable prop that switches between its dirty and its clean look.
class WashObj : public eng::Component {
public:
    eng::Ref<eng::GameObject> 脏效果;
    eng::Ref<eng::GameObject> 干净效果;

    // Dirty: the dirt shows, the shine does not.
    void InitCloth();
    // Clean: the shine shows, the dirt does not.
    void OpeFinish();
};
