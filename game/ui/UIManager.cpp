#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/level/LevelData.h"

eng::Ref<UIManager> UIManager::instance;

void UIManager::Awake() {
    instance = this;
    world().DontDestroyOnLoad(&gameObject());
    if (m_worldCanvas) world().DontDestroyOnLoad(m_worldCanvas.get());
}

namespace {
void Show(eng::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}
template <class W>
void Show(const eng::Ref<W>& widget, bool show) {
    if (W* w = widget.get()) w->gameObject().SetActive(show);
}
}  // namespace

void UIManager::Start() {
    // InitData also hides the marker and the price and shows the button's label.
    InitData();
    if (eng::Image* btn = m_upgradeBtn.get()) m_orgcolor = btn->color;
}

void UIManager::InitData() {
    m_leveldata = LevelData::Find(world());
    Show(m_redDot.get(), false);
    Show(m_upgraedLevelNeedText, false);
    Show(m_upgraedLevelBtnText, true);
}

void UIManager::CloseUI() {
    for (const auto* panel : {&m_taskPanel, &m_upgradePanel, &m_nextlevelPanel}) {
        if (eng::GameObject* go = panel->get()) go->SetActive(false);
    }
}

void UIManager::ClearData() {
    // The task rows and the upgrade panel's stars are destroyed here too once they exist.
    for (size_t i = m_levelWillDestroy.size(); i-- > 0;) {
        if (eng::GameObject* go = m_levelWillDestroy[i].get()) go->world().Destroy(go);
    }
    m_levelWillDestroy.clear();
}

void UIManager::AddLevelObj(eng::GameObject* go) {
    // Signs of customers who have left are gone already; forget them so the list stays short.
    m_levelWillDestroy.erase(std::remove_if(m_levelWillDestroy.begin(), m_levelWillDestroy.end(),
                                            [](const eng::Ref<eng::GameObject>& o) { return !o; }),
                             m_levelWillDestroy.end());
    m_levelWillDestroy.push_back(go);
}
