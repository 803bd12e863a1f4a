#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/BigInt.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/MachineDir.h"
#include "game/core/WokerType.h"

class CameraMove;
class Customer;
class ItemID;
class PairPos;
class UnlockBox;
class WokerAI;

// The one game manager of a run. It is made with the first scene and survives every scene load.
// It carries the designer's tunables and per-level tables, the names of the templates from which
// customers, workers, stations, boxes, effects and signs are made, and the live lists of the
// current level's customers and workers. It opens the saved level's scene at launch, the next
// level's on request, and every frame counts down the spawn and the dispatch timers.
class Gamemanager : public eng::Component {
public:
    static eng::Ref<Gamemanager> instance;

    float 医生初始移动速度 = 2.0f;
    float 病人出事移动速度 = 2.0f;
    float 顾客产生间隔 = 2.0f;
    float 距离判定 = 0.3f;
    float 安卓滑动速度适配率 = 0.01f;
    float 等待ui高度 = 2.0f;
    float 头发掉落半径 = 0.9f;
    float 堆叠高度 = 0.37f;
    float 收取庄家的速度 = 0.7f;
    float 地块大小 = 1.3f;
    int 最大关id = 6;
    std::string 单次加钱 = "2000000000000000000";
    // Per level id; each needs at least 最大关id + 1 entries.
    std::vector<int> 初始金额;
    std::vector<int> 机器最高等级;
    std::vector<int> 星级;
    eng::Ref<CameraMove> m_camera;
    // Template names.
    std::vector<std::string> m_wokerPrefabs;
    std::vector<std::string> m_customerPrefabs;
    std::vector<std::string> m_machinePrefabs;  // by kind number, 15 entries
    std::vector<std::string> m_crops;           // by kind number
    std::vector<std::string> m_needTypeUIPre;
    std::string m_createEf;
    std::string m_waitUIPre;
    std::string m_upgradeUI;
    std::string m_signUI;
    std::string m_onetaskPrefab;
    std::string m_xingPre;
    std::string m_coinPre;
    std::string m_boxpre;
    std::string 手提袋;
    eng::Ref<eng::GameObject> m_worldCanvas;
    eng::Ref<eng::GameObject> m_coinroot;
    // Live lists of the current level; the scene owns what they refer to.
    std::vector<eng::Ref<eng::GameObject>> m_cusList;
    std::vector<eng::Ref<WokerAI>> m_wokers;
    std::vector<eng::Ref<Customer>> m_waitForDoc;
    bool m_canCreate = true;
    bool 展示地块 = false;
    // Square layout: levels 4 and 6 open their variant scenes.
    bool 方形排列 = false;
    eng::Vec3 钱ui偏移{0.0f};
    eng::Vec3 设备升级UI偏移{0.0f};
    eng::Vec3 解锁区域UI偏移{0.0f};
    eng::Vec3 升级标志旋转偏移_level0{0.0f};
    eng::Vec3 升级标志旋转偏移{0.0f};
    eng::Vec3 顾客标志位置偏移{0.0f};
    eng::Vec3 顾客标志旋转偏移{0.0f};
    float 钱ui移动高度 = 0.0f;
    float 店员移速增益率 = 0.08f;
    float 看病时间增益率 = 0.08f;
    // Image and material names.
    std::vector<std::string> m_taskSpr;
    std::vector<std::string> m_customerTypeSpr;
    std::vector<std::string> m_hospitalUpgrade;
    std::vector<std::string> m_taskSprAddSpeed;
    std::vector<std::string> m_taskSprAddIncome;
    std::string m_whiteHair;
    std::string 干净鞋子;
    std::vector<std::string> 衣服颜色;
    eng::Ref<eng::GameObject> m_cinecamera;
    // Spawn and dispatch countdowns in seconds.
    float m_timer = 0.4f;
    float m_timer2 = 0.0f;

    // Counts for run summaries: spawn attempts and matching passes so far.
    int64_t spawnAttempts = 0;
    int64_t matchingPasses = 0;

    void Awake() override;
    // The frame step: the spawn timer, then the dispatch timer.
    void Update() override;

    // The scene name of level n ("level4", or "level4_" for the square layout of levels 4 and 6).
    std::string SceneName(int n) const;
    void LoadCurLevel();
    void LoadNextLevel();
    void ClearData();
    // Walking speed of every worker present, in list order; later workers keep their own.
    void SetSpeed(float _speed);
    void InitCamera() {}

    // One spawn attempt.
    void CheckAndCreateCustomer2();
    // The matching pass of workers to waiting service pairs.
    void TotalCheck2();
    // A customer has left: off the list, and spawning may resume.
    void RemoveCus(eng::GameObject* cus);
    // A queued customer has moved to a service pair.
    void RemoveCusFromLine(Customer* cus);
    // A customer has reached its pair: the first worker without a pair is sent to it.
    void CheckDoctor2(PairPos* _pair);
    // A served customer has left the pair: the longest-waiting queued customer moves in.
    void CheckCustomerToPairpos(PairPos* _pairpos);
    // A station-side matching pass; the game loop does not run it.
    void TotalCheck();
    void CheckAndCreateCustomer() {}
    void CheckCustomer(ItemID* _emptyitem) { (void)_emptyitem; }
    void CheckDoctor(ItemID* _emptyitem) { (void)_emptyitem; }
    void CheckDoctor(WokerAI* _woker) { (void)_woker; }

    // Creation of workers, stations and worker boxes, and the feedback effects.
    void CreateWoker(WokerType _type, const eng::Vec3& pos);
    eng::Routine CreateWoker2(WokerType _type);
    // Restores the worker boxes and workers that tasks have granted in this level.
    void InitAllWoker(int levelid);
    void CreateMachine(WokerType _type, const eng::Vec3& pos, MachineDir _dir);
    UnlockBox* CreateBox();
    void CreateBoxEF(const eng::Vec3& pos);
    // Mode 1 pops in from zero, mode 2 bumps; every mode asks for a short vibration.
    void ShakeScale(eng::GameObject* go, int mode);
    // The floating "+12K" over a payment; the amount enters the wallet at once.
    eng::Routine PayEffect(eng::Vec3 showworldpos, eng::BigInt num);

private:
    // Makes a worker from a random worker template (nullptr without templates).
    WokerAI* MakeWoker();
};
