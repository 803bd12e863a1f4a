#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/BigInt.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/core/Info.h"
#include "game/core/Linepos.h"
#include "game/core/PairPos.h"
#include "game/core/WokerType.h"
#include "game/level/TaskData.h"

class CusNeeds;
class Gamemanager;
class ItemID;
class UnlockBox;
class UnlockFirst;
class WokerAI;

// The level object, on the scene object "JustLevel" of every level scene: the level's
// configuration, its start-up, the price model, the drawing of customer orders, the markers and
// the station registry. Everything that needs the current level finds it by name when it needs
// it (Find); nothing that outlives a level keeps a reference to one.
class LevelData : public eng::Component {
public:
    // The LevelData of the scene object "JustLevel", or nullptr.
    static LevelData* Find(const eng::World& world);

    eng::Ref<Gamemanager> m_gamemanager;
    eng::Ref<eng::GameObject> m_cinecamera;
    int 关卡id = 0;
    // Camera pan limits.
    float m_limitmin = -10.0f;
    float m_limitmax = 10.0f;
    // The pan's m_movespeed in this level (its rig frames the shop from its own height, so the
    // floor under the finger moves at its own rate); none leaves the pan's as it is.
    std::optional<float> m_movespeed;
    // Where customers appear and where they walk to when they leave.
    eng::Ref<eng::GameObject> m_cusInitPos;
    eng::Ref<eng::GameObject> m_cusEndpos;
    // Markers, in priority order.
    std::vector<eng::Ref<Linepos>> m_customerLinePos;
    std::vector<eng::Ref<Linepos>> m_doctorIdlePos;
    std::vector<eng::Ref<PairPos>> m_pairPos;
    // The scene's cap on customers present, and the cap in force.
    int m_maxCusNum = 2;
    int m_curMaxnum = 2;
    // The box that stands for the level's first worker, the unlock boxes in designer order, the
    // worker boxes granted during this visit, and the first-unlock areas in designer order.
    eng::Ref<UnlockBox> m_firstwoker;
    std::vector<eng::Ref<UnlockBox>> m_allLocks;
    std::vector<eng::Ref<UnlockBox>> m_allwokerBox;
    std::vector<eng::Ref<UnlockFirst>> m_unlockFisrt;
    // Prices as decimal texts. Only element 0 of the unlock amount and of the selling price is
    // read; the upgrade cost has one entry per kind index.
    std::vector<std::string> 解锁金额;
    std::vector<std::string> 初始售价;
    std::vector<std::string> 初始升级花费;
    // Base service time in seconds, per kind index.
    std::vector<float> 初始治理所需时间;
    // The station kinds of the level; a kind's position here is its kind index.
    std::vector<WokerType> 本关包含的设备;
    // Growth of the upgrade cost per grade (fixed by the level id at start-up) and of the income.
    float 升级花费增长率 = 0.26f;
    float 单体等级收益涨幅 = 0.08f;
    // The registered stations, one list per kind number, in registration order.
    std::array<std::vector<eng::Ref<ItemID>>, kStationKindCount> m_machineObjs;
    bool m_havemachine = false;
    // Designer values read by no rule.
    int 单设备最大数量 = 0;
    int m_machineMaxGrade = 25;
    // The level's tasks, loaded at start-up.
    TaskData m_taskData;

    // The level's start-up, on its first frame.
    void Start() override;
    // First half of start-up: writes the level's missing saved values and, on the first visit,
    // the starting money.
    void InitLevelData(Gamemanager* instance);
    // Second half of start-up: restores the level's state and applies the saved bonuses.
    void StartInit();
    // The debug keys: L reveals every unlock box, M sets every station kind to the top grade.
    void Update() override;

    // Price model.
    eng::BigInt GetInfo(const ItemID* _item, Info _info) const;
    float GetInfo2(const ItemID* _item, Info _info) const;
    // Income per crop of the station's kind once it is one grade higher, the doubling of a
    // milestone grade included; what GetInfo gives for m_income after UpGradeItem.
    eng::BigInt NextGradeIncome(const ItemID* _item) const;
    // Whether reaching this grade doubles the kind's income (10, 25, 50, 75, 100, 150).
    static bool DoublesIncomeAt(int grade);
    // Compound growth in whole units, at least 1 per step.
    static eng::BigInt BigPow(float pow1, int times, eng::BigInt startnum);
    // The value cut down to its leading group of at most three digits.
    static eng::BigInt GetRundInt(eng::BigInt _value);
    // The money the wallet must hold before the next level can be opened.
    eng::BigInt GetMaxNeedNum() const;
    // Price of the first-unlock area of a kind: the base unlock amount times 50^kind index.
    eng::BigInt GetUnlockPrice(WokerType _type) const;
    int GetIndexByType(WokerType _type) const;
    bool CheckIfMax(const ItemID* _item) const;
    bool CheckIfAllMax() const;
    // The level's station kinds (built or not) whose grade is below the top grade.
    int KindsBelowTopGrade() const;

    // Customer orders.
    CusNeeds GetRandomCusNeeds() const;
    int GetMxRand(WokerType _type) const;
    static bool CheckHaveEmpty(const std::vector<eng::Ref<ItemID>>& _a);

    // Markers and stations.
    void InitDoctorIdlePos();
    Linepos* GetlinePos() const;
    PairPos* GetPairPosCus() const;
    PairPos* GetPairPosWoker() const;
    Linepos* GetDoctorIdlePos() const;
    Linepos* GetDoctorIdlePos2(int index) const;
    int GetDoctorIdlePos3(const Linepos* _a) const;
    ItemID* GetWaitMachine2(const WokerAI* _woker) const;
    ItemID* GetWaitMachine(const WokerAI* _woker) const;
    void AddMachine(ItemID* _item);

    // Unlock areas and boxes.
    // Reveals the first hidden scene box of that sort and kind, in designer order.
    void ShowUnlockBox(bool iswoker, WokerType _type);
    // Records a scene box as opened.
    void UnlockSomething(const UnlockBox* _box);
    // Records a granted worker box as opened and drops it from this visit's list.
    void DestroyBox(const UnlockBox* _wokerbox);
    // Refreshes the price signs of the first-unlock areas still standing.
    void UpdateFirstUI();
    // Whether the box is one of the scene's boxes still listed in m_allLocks.
    bool IsSceneBox(const UnlockBox* _box) const;
    // Drops an opened box from m_allLocks (a granted box is not there).
    void RemoveLock(const UnlockBox* _box);

    // Upgrades and task rewards. The callers have taken the price already.
    // One grade more for the station's kind, with the milestone rewards at 10, 25, 50, 75,
    // 100 and 150.
    void UpGradeItem(ItemID* _item);
    void DoubleIncome(const ItemID* _item);
    void TaskUpgrade(const OneTaskData& _taskdata);
    // Worker walking speed from the saved speed steps, applied to every worker present.
    void UpdateSpeed();
    // The walking speed the saved speed steps give a worker; a new worker starts with it.
    float WokerSpeed() const;
    void UpdateMaxCus();
    // Each kind's upgrade signs show while its next grade is affordable and below the top.
    void CheckIfShowUpgrade();
    void UnlockAll();
    void AllMax();

private:
    // The saved grade of a station's kind.
    int Grade(const ItemID* _item) const;
    // Top grade of this level's stations.
    int TopGrade() const;
    // Grade value of base B at grade g: compound growth, plus 1 when there was none.
    static eng::BigInt GradeValue(const eng::BigInt& base, float rate, int grade);
    // Income per crop of the station's kind at a grade, with an income multiplier.
    eng::BigInt IncomeAt(const ItemID* _item, int grade, int incomeRate) const;
    // Service time in seconds, in single precision.
    float ServiceTime(const ItemID* _item) const;
    // The game's camera rig is switched off and the level's rig takes over its targets; the point
    // they follow goes back to the start, so every level opens at its own start, after a level
    // change just as after a restart.
    void HandOverCamera();
    // The level's pan limits (and its pan speed, if it has one) become those of the game
    // manager's camera pan.
    void CopyCameraLimits() const;
    // Loads "taskdata" + id and "Data/taskstate_" + id into m_taskData (LevelTasks).
    void LoadTasks();
    // Registers the first-unlock areas and the unlock boxes with their saved keys.
    void RegisterUnlocks();
    // Brings back the bought areas and the revealed and opened boxes, walking each list from
    // last to first so that restoring may drop entries.
    void RestoreUnlocks();
};
