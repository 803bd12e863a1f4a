#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// A small customer factory with its own templates and defaults. It registers itself at creation
// and does nothing else: customers are spawned by the game manager.
class CustomerFac : public eng::Component {
public:
    static eng::Ref<CustomerFac> instance;

    std::vector<std::string> m_customerPre;
    bool m_canCreate = false;
    float m_timer = 0.0f;
    float m_createDeltime = 3.0f;
    int m_max = 3;
    std::vector<eng::Ref<eng::GameObject>> m_cusList;

    void Awake() override { instance = this; }
};
