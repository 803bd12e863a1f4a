#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace eng {
class Text;
}
class ItemID;

// A sign over a target: a station's upgrade sign (its button opens the upgrade panel) or the
// price sign of an unlock area. It follows the target every frame and is shown and hidden by
// activation.
class SignUI : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    bool m_isworld = false;
    eng::Ref<eng::Text> m_text;
    eng::Color org;
    glm::vec3 m_orgscale{1.0f};
    glm::vec3 m_offset{0.0f};
    int levelid = 0;
    // The station whose panel the button opens; empty on price signs.
    eng::Ref<ItemID> m_thisitem;

    // Binds the sign to its target; the sign starts hidden.
    void Init(eng::GameObject* tar, bool isworld, const glm::vec3& _offset);
    void SetNUm(const std::string& str);
    void Show(bool isshow);
    // The sign's button: opens the upgrade panel for m_thisitem.
    void OnUpgradeBtnPress();

    void Update() override;
};
