#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Ref.h"
#include "game/flow/CustomerFacTunables.h"

// A small customer factory with its own templates and defaults. It registers itself at creation
// and does nothing else: customers are spawned by the game manager.
class CustomerFac : public eng::Component, public CustomerFacTunables {
public:
    static eng::Instance<CustomerFac> instance;

    std::vector<eng::Ref<eng::GameObject>> m_cusList;

    void Awake() override { instance = this; }
};
