#pragma once

#include <string>
#include <vector>

#include "engine/math/BigInt.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DataUnit.h"

class ItemID;
class LevelData;
class OneTask;
class OneTaskData;

// The user-interface manager of the run: the upgrade panel over a chosen station, the
// next-level panel, the task panel with one row per open task, the info pop-ups and the two
// markers. It survives scene loads together with the world layer, the canvas in the world under
// which every sign and bar hangs; whatever a level hangs there is registered with AddLevelObj
// and destroyed, with the task rows and the stars, when the level is left.
class UIManager : public eng::Component {
public:
    static eng::Instance<UIManager> instance;

    // The panels.
    eng::Ref<eng::GameObject> m_taskPanel;
    eng::Ref<eng::GameObject> m_upgradePanel;
    eng::Ref<eng::GameObject> m_nextlevelPanel;
    // The info pop-up's template (its text is child 2).
    std::string m_infoPrefab = "info_popup";
    // Markers: the next level can be opened; a task can be paid for.
    eng::Ref<eng::GameObject> m_redDot;
    eng::Ref<eng::GameObject> m_redDotTask;
    // A touch that begins inside either rectangle does not close the upgrade panel.
    eng::Ref<eng::RectTransform> m_panelRect;
    eng::Ref<eng::RectTransform> m_btnRect;
    // Upgrade panel texts: grade, income per service, service time, price or "Max".
    eng::Ref<eng::Text> m_levelText;
    eng::Ref<eng::Text> m_profitNum;
    eng::Ref<eng::Text> m_needTime;
    eng::Ref<eng::Text> m_needMoney;
    // Beside the income: the income after the next grade ("→ 7", a milestone "→ 14  x2"); under
    // the price while it is out of reach: how long the shop needs to earn it ("in 1 min 20 s").
    eng::Ref<eng::Text> m_nextIncome;
    eng::Ref<eng::Text> m_affordIn;
    // Next-level panel, under the hint: what is left before the level is complete ("2 crates
    // closed, 3 machine kinds below level 25"); empty once nothing is.
    eng::Ref<eng::Text> m_nextLevelLeft;
    // Next-level panel: the names of the current and the next clinic under their pictures.
    eng::Ref<eng::Text> m_nowText;
    eng::Ref<eng::Text> m_nextText;
    // Next-level panel: the button's label, the price shown in its place, the hint line.
    eng::Ref<eng::Text> m_upgraedLevelBtnText;
    eng::Ref<eng::Text> m_upgraedLevelNeedText;
    eng::Ref<eng::Text> m_nextLevelSgin;
    // Progress toward the next star.
    eng::Ref<eng::Image> m_rateImg;
    // The two buttons' pictures, tinted by whether they can be used.
    eng::Ref<eng::Image> m_upgradeBtn;
    eng::Ref<eng::Image> m_upgraedLevelBtn;
    // Pictures of the current and the next level.
    eng::Ref<eng::Image> m_nowLevel;
    eng::Ref<eng::Image> m_nextLevel;
    // The stars of the upgrade panel and their parent; the parent of the task rows.
    std::vector<eng::Ref<eng::Image>> m_xing;
    eng::Ref<eng::GameObject> m_xingContent;
    eng::Ref<eng::GameObject> m_taskcontent;
    // The world layer, kept across scene loads.
    eng::Ref<eng::GameObject> m_worldCanvas;
    // World offset from the chosen station to the point the upgrade panel hovers over.
    glm::vec3 m_uiOffset{0.0f};
    // Unlit stars and the unusable next-level button; lit stars (the star pictures are gold).
    eng::Color m_gray{0.42f, 0.42f, 0.42f, 1.0f};
    eng::Color m_purple = eng::Color::White();
    // The station node the upgrade panel follows; empty while it is closed.
    eng::Ref<eng::GameObject> m_upgradeTar;
    // The live task rows, in creation order.
    std::vector<eng::Ref<OneTask>> m_tasks;
    // The station whose kind the upgrade panel shows.
    eng::Ref<ItemID> m_curChoseItem;
    eng::Ref<LevelData> m_leveldata;
    // Enabled colour of both panel buttons: the upgrade button's colour when the UI starts.
    eng::Color m_orgcolor = eng::Color::White();
    // A tap outside may close the upgrade panel.
    bool m_canhide = false;
    // Objects destroyed when the level is left.
    std::vector<eng::Ref<eng::GameObject>> m_levelWillDestroy;
    // Info pop-ups shown now, oldest first.
    std::vector<eng::Ref<eng::GameObject>> m_infoObj;

    // The upgrade button's tint while it cannot be used.
    static constexpr eng::Color kDisabled{0.42f, 0.42f, 0.42f, 1.0f};

    void Awake() override;
    void Start() override;
    // Keeps the upgrade panel over its station and closes it on a tap outside.
    void Update() override;

    // Binds the level model of the current scene and resets the next-level marker and texts.
    void InitData();
    // Closes the task, upgrade and next-level panels.
    void CloseUI();
    // Destroys the task rows, what the level registered and the stars (last first).
    void ClearData();
    void AddLevelObj(eng::GameObject* go);

    // Upgrade panel.
    // Opens the panel for a station (keeping the one shown when it is of the same kind) or
    // closes it.
    void ShowUpgradePanel(bool isshow, ItemID* _item);
    void Canhide();
    void UpdateLevelPanelInfo();
    // Buys one grade for the shown kind when the wallet holds the price.
    void OnUpgradeBtn();
    // One repeat of a held upgrade button: exactly one press; true when it bought a grade.
    bool RepeatUpgrade();
    void InitXing();
    void ShowXing(int num);
    // One info pop-up rising in the upgrade panel; a second one waits 0.4 s.
    eng::Routine UpdateShowInfo(std::string str);
    // The tap-outside test.
    void Phone();
    // Moves the panel placed over a station (whose screen height is stationY) so that it stays
    // whole on the screen and clear of the heads-up bar.
    void KeepOnScreen(eng::GameObject& panel, float stationY) const;
    // The heads-up bar's height and the gap left below a station, in reference pixels.
    static constexpr float kHudHeight = 240.0f;
    static constexpr float kBelowGap = 60.0f;
    // Room the upgrade panel keeps from the screen's left and right edges, in canvas units.
    static constexpr float kEdgeMargin = 24.0f;

    // Next-level panel.
    void CheckIFNextRed();
    void UpdateNextPanel();
    // Opens the next level once every station is at the top grade and the wallet holds the
    // price; the money stays in the wallet.
    void OnUpdateNextLevel();

    // Task panel.
    void InitTaskData();
    // The zeros a unit stands for ("000" for k, "" for no).
    static std::string GetStringBy(数据单位 _danwai);
    // A paid task: the reward, then its row leaves and the others are re-tinted.
    void OnTaskBtn(const OneTaskData& taskData, int taskid);
    void RemoveTask(OneTask* _task);
    void UpdateTaskStatus();

    // Stars lit and the fill toward the next star at a grade, with `stars` stars shown.
    static int LitStars(int grade);
    static float StarFill(int grade, int stars);

    // The text beside the income: the next grade's income in short form ("\u2192 7"), or, when
    // the short forms are the same, the rise in per cent ("\u2192 +8%"); "  x2" after it at a
    // grade that doubles the income.
    static std::string LeftText(int closedCrates, int kindsBelowTop, int topGrade);
    static std::string NextIncomeText(const eng::BigInt& now, const eng::BigInt& next,
                                      bool milestone);

private:
    // The shop's pace for the time-to-afford line, worked out again when the shop changes.
    void UpdatePreview(const ItemID* item, LevelData& level, const eng::BigInt& price);
    std::string paceLayout_;
    std::vector<double> paceCrops_;
};
