#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/actors/CusNeeds.h"
#include "game/core/WokerType.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// The need sign over a customer: an icon and an "X<count>" per need, and a tick in place of the
// count once that need is met. It follows the customer and grows in and shrinks away.
class NeedTypeSgin : public eng::Component {
public:
    eng::Ref<eng::GameObject> target;
    bool m_isworld = false;
    std::vector<eng::Ref<eng::Image>> m_imageType;
    std::vector<eng::Ref<eng::Image>> m_finishImage;
    std::vector<eng::Ref<eng::Text>> m_needNum;
    eng::Color org;
    glm::vec3 m_orgscale{1.0f};
    glm::vec3 m_offset{0.0f};
    WokerType m_type = WokerType::m_null;
    int levelid = 0;
    // The order shown. A copy: the sign outlives its customer until the level is left.
    CusNeeds m_need;

    // Binds the sign to its customer; it starts hidden at scale zero with no tick shown.
    void Init(eng::GameObject* tar, bool isworld, const glm::vec3& _offset);
    // Does nothing, and nothing calls it: the sign is filled from the whole order by SetSpr2.
    void SetSpr(WokerType _type, int curTypeNum) {
        (void)_type;
        (void)curTypeNum;
    }
    // Fills icons and counts from the order.
    void SetSpr2(const CusNeeds& _need);
    // Ticks every slot of this kind.
    void CheckSpr(WokerType _type);
    // Grows the sign in or shrinks it away (it stays active at scale zero).
    void Show(bool isshow);

    void Update() override;
};
