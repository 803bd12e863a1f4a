/*
 * Runs a paid area from its price sign to its removal. Start has the sign made once, and UpdateUI
 * then compares the level's price with the wallet to set both the sign and the tile's look. Taps
 * on the tile or the sign meet in UnlockFirst::OnTap, which checks the money itself, pays, has the
 * level reveal a box, records the purchase and removes both objects. SelfCheck leaves by the same
 * Remove for an area bought earlier, without paying.
 */
#include "game/level/UnlockFirst.h"

#include <algorithm>

#include "engine/camera/BoxCollider.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Gamemanager.h"
#include "game/level/LevelData.h"
#include "game/platform/GameSounds.h"
#include "game/ui/SignUI.h"
#include "game/ui/UIManager.h"
#include "game/wallet/SaveKeys.h"
#include "game/wallet/SaveManager.h"

void AreaPrice::OnTap() {
    if (area) area->OnTap();
}

void UnlockFirst::Start() {
    InitUpgradeUI();
}

void UnlockFirst::InitUpgradeUI() {
    if (m_init) return;
    // Set before the checks below, so a call that finds no manager or template uses up the one
    // attempt.
    m_init = true;
    Gamemanager* gm = Gamemanager::instance.get();
    // A game without a price sign template shows no prices.
    if (!gm || gm->m_signUI.empty()) return;
    eng::GameObject* sign = world().Instantiate(gm->m_signUI, transform().position());
    if (!sign) return;
    m_upgradeUI = sign;
    m_upUI = sign->GetComponent<SignUI>();
    if (m_upUI) m_upUI->Init(&gameObject(), true, gm->解锁区域UI偏移);
    // The price floats above the tile, partly beyond it: a tap on the price buys as a tap on the
    // tile does (the sign shows only while the price is affordable). It is no button, so the
    // purchase sounds as on the tile, without a button's tick.
    if (const auto* rect = sign->GetComponent<eng::RectTransform>()) {
        auto* box = sign->AddComponent<eng::BoxCollider>();
        const glm::vec2 size = rect->sizeDelta, pivot = rect->pivot;
        box->size = {size.x, size.y, size.y * 0.1f};
        // The box is centred on the rectangle, not on its pivot: a 2 by 1 sign with pivot (0.5, 0)
        // gets its centre at (0, 0.5).
        box->center = {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f};
        sign->AddComponent<AreaPrice>()->area = this;
    }
    if (gm->m_worldCanvas) sign->transform.SetParent(&gm->m_worldCanvas->transform, true);
    sign->SetActive(true);
    if (UIManager* ui = UIManager::instance.get()) ui->AddLevelObj(sign);
}

void UnlockFirst::UpdateUI() {
    const LevelData* level = LevelData::Find(world());
    const SaveManager* wallet = SaveManager::instance.get();
    if (!level || !m_upUI) return;
    const eng::BigInt price = level->GetUnlockPrice(m_wokerType);
    // Without a wallet the money counts as zero, so any price above zero shows as out of reach.
    const eng::BigInt money = wallet ? wallet->MyMoney() : eng::BigInt(0);
    // A price equal to the money is affordable, in line with OnTap, which refuses only a higher
    // one.
    m_upUI->Show(price <= money);
    m_upUI->SetNUm(SaveManager::NumDispose(price, 1));
    ShowBuyable(price <= money);
}

void UnlockFirst::ShowBuyable(bool buyable) {
    // The materials are copied once, before the first tint, and each call starts from these
    // copies. Tinting the current material instead would add up: an alpha of 1 would fall to 0.7,
    // then 0.49.
    if (m_look.empty()) {
        std::vector<eng::MeshRenderer*> parts;
        gameObject().GetComponentsInChildren(parts, true);
        for (eng::MeshRenderer* r : parts) m_look.emplace_back(r, r->material());
    }
    m_looksBuyable = buyable;
    for (auto& [renderer, look] : m_look) {
        if (!renderer) continue;
        eng::Material m = look;
        if (buyable) {
            // Raises a dim glow to 0.45 and leaves a stronger one as it is.
            m.emissive = std::max(m.emissive, 0.45f);
        } else {
            // Grey of the same lightness, a little see-through: present, but not for now.
            const float grey = 0.3f * m.color.r + 0.59f * m.color.g + 0.11f * m.color.b;
            // Pure red has a grey of 0.3 and becomes (0.24, 0.24, 0.246), faintly blue, at 0.7 of
            // its alpha.
            m.color = {grey * 0.8f, grey * 0.8f, grey * 0.82f, m.color.a * 0.7f};
            m.emissive = 0.0f;
        }
        renderer->SetMaterial(m);
    }
}

void UnlockFirst::OnTap() {
    // Once bought, the area ignores further taps from the tile or the sign, so it is not paid for
    // twice.
    if (m_create) return;
    LevelData* level = LevelData::Find(world());
    SaveManager* wallet = SaveManager::instance.get();
    if (!level || !wallet) return;
    // The price is read once, so the amount checked is the amount taken.
    const eng::BigInt price = level->GetUnlockPrice(m_wokerType);
    if (price > wallet->MyMoney()) return;
    wallet->UpdateMoney(-price);
    GameSounds::Play(world(), GameSounds::kUnlock);
    m_create = true;
    level->ShowUnlockBox(m_isWoker, m_wokerType);
    // The key uses m_itemTypeId, which must be set before the area can be bought. Remove comes
    // last because these lines still use the object.
    world().Get<eng::KeyValueStore>().SetInt(
        SaveKeys::Key(SaveKeys::kFirstLock, level->关卡id, m_itemTypeId), 1);
    Remove();
}

// The purchase was paid for and recorded earlier, so nothing is charged, revealed or saved here.
void UnlockFirst::SelfCheck(bool unlocked) {
    if (!unlocked) return;
    m_create = true;
    Remove();
}

void UnlockFirst::Remove() {
    // The sign is an object of its own and not a child of the area, so destroying the area alone
    // would leave it behind.
    if (m_upgradeUI) world().Destroy(m_upgradeUI.get());
    world().Destroy(&gameObject());
}
