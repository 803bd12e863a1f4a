#pragma once

#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/WokerType.h"

// A garment prop with a worn, a good and a hanging look (children 0, 1 and 2), dirt and clean
// effects, a carrier bag and a part that takes a random garment colour. The look it is set up
// with and the finished look depend on the kind of service it was set up for.
class Cloth : public eng::Component {
public:
    eng::Ref<eng::GameObject> 坏;
    eng::Ref<eng::GameObject> 好;
    eng::Ref<eng::GameObject> 挂;
    WokerType 处理类型 = WokerType::m_wt1;
    eng::Ref<eng::GameObject> 脏效果;
    // The clean effect; a particle burst on it plays when the service is done.
    eng::Ref<eng::GameObject> 干净效果;
    eng::Ref<eng::GameObject> 手提袋;
    eng::Ref<eng::MeshRenderer> m_willChangeColor;

    // Takes the three looks from the first three children and hides everything.
    void InitDefalt();
    // A bought garment: the good look in its bag.
    void BuyCloth();
    // Hides everything, then shows the look for the kind of service.
    void InitCloth(WokerType _type);
    // Switches to the finished look for the kind it was set up for.
    void OpeFinish();
};
