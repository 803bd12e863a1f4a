#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelData;

// The user-interface manager of the run. It survives scene loads together with the world
// layer, the canvas in the world under which every sign and bar hangs; whatever a level hangs
// there is registered with AddLevelObj and destroyed when the level is left.
class UIManager : public eng::Component {
public:
    static eng::Ref<UIManager> instance;

    // The panels.
    eng::Ref<eng::GameObject> m_taskPanel;
    eng::Ref<eng::GameObject> m_upgradePanel;
    eng::Ref<eng::GameObject> m_nextlevelPanel;
    // The next-level marker, the next-level button's label and the price shown in its place.
    eng::Ref<eng::GameObject> m_redDot;
    eng::Ref<eng::Text> m_upgraedLevelBtnText;
    eng::Ref<eng::Text> m_upgraedLevelNeedText;
    // The upgrade button's picture; its colour at start is the enabled colour of both buttons.
    eng::Ref<eng::Image> m_upgradeBtn;
    eng::Color m_orgcolor = eng::Color::White();
    // The world layer, kept across scene loads.
    eng::Ref<eng::GameObject> m_worldCanvas;
    // The level model of the current scene.
    eng::Ref<LevelData> m_leveldata;
    // Objects destroyed when the level is left.
    std::vector<eng::Ref<eng::GameObject>> m_levelWillDestroy;

    void Awake() override;
    void Start() override;

    // Binds the level model of the current scene and resets the next-level marker and texts.
    void InitData();
    // Closes the task, upgrade and next-level panels.
    void CloseUI();
    // Destroys what the level registered (last first).
    void ClearData();
    void AddLevelObj(eng::GameObject* go);
};
