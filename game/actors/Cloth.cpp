/*
 * Switches a garment between its looks by showing and hiding child objects and effects. Each
 * set-up method goes through InitDefalt first, which finds the looks again and hides everything,
 * so nothing from an earlier use stays visible. InitCloth stores the kind of service and OpeFinish
 * later picks the finished look from that stored kind, so InitCloth has to come first.
 */
#include "game/actors/Cloth.h"

#include "engine/graphics/ParticleBurst.h"
#include "engine/math/Random.h"
#include "engine/scene/World.h"
#include "game/flow/Gamemanager.h"
#include "game/templates/MaterialLibrary.h"

namespace {
// An unset reference is skipped, so a garment may lack a look, an effect or the bag.
void SetShown(const eng::Ref<eng::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}

eng::GameObject* Child(eng::GameObject& o, int index) {
    eng::Transform* t = o.transform.GetChild(index);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

void Cloth::InitDefalt() {
    坏 = Child(gameObject(), 0);
    好 = Child(gameObject(), 1);
    挂 = Child(gameObject(), 2);
    SetShown(坏, false);
    SetShown(好, false);
    SetShown(挂, false);
    SetShown(脏效果, false);
    SetShown(干净效果, false);
    SetShown(手提袋, false);
}

void Cloth::BuyCloth() {
    InitDefalt();
    SetShown(好, true);
    SetShown(手提袋, true);
}

void Cloth::InitCloth(WokerType _type) {
    InitDefalt();
    处理类型 = _type;
    switch (_type) {
        case WokerType::m_wt1:
        case WokerType::m_wt5:
            SetShown(好, true);
            SetShown(脏效果, true);
            break;
        case WokerType::m_wt2:
        case WokerType::m_wt3:
        case WokerType::m_wt4:
        case WokerType::m_wt7:
            SetShown(好, true);
            break;
        case WokerType::m_wt6:
            SetShown(挂, true);
            // The hanging look lies on its side, a quarter turn about z. SetShown copes with an
            // unset look, but this direct call needs its own check.
            if (挂) 挂->transform.SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
            break;
        default:
            break;
    }
}

void Cloth::OpeFinish() {
    switch (处理类型) {
        case WokerType::m_wt1:
        case WokerType::m_wt5:
            SetShown(脏效果, false);
            SetShown(干净效果, true);
            if (干净效果) {
                if (auto* burst = 干净效果->GetComponentInChildren<eng::ParticleBurst>())
                    burst->Play();
            }
            break;
        case WokerType::m_wt2:
        case WokerType::m_wt3:
        case WokerType::m_wt4:
            SetShown(坏, false);
            SetShown(好, true);
            break;
        case WokerType::m_wt6:
            SetShown(坏, false);
            SetShown(挂, false);
            SetShown(好, true);
            SetShown(手提袋, true);
            break;
        case WokerType::m_wt7: {
            SetShown(坏, false);
            SetShown(好, true);
            const Gamemanager* gm = Gamemanager::instance.get();
            // The colour changes only with a non-empty colour list and a part to paint; without a
            // material library or a material of the drawn name, the part keeps the one it has.
            if (gm && !gm->衣服颜色.empty() && m_willChangeColor) {
                const int i = world().Get<eng::Random>().Range(0, int(gm->衣服颜色.size()));
                const MaterialLibrary* materials = world().Find<MaterialLibrary>();
                const eng::Material* m =
                    materials ? materials->Find(gm->衣服颜色[size_t(i)]) : nullptr;
                if (m) m_willChangeColor->SetMaterial(*m);
            }
            break;
        }
        default:
            break;
    }
}
