#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/BigInt.h"
#include "engine/math/MathTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instance.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/MachineDir.h"
#include "game/core/WokerType.h"
#include "game/flow/GamemanagerTunables.h"

class CameraMove;
class Customer;
class ItemID;
class PairPos;
class UnlockBox;
class WokerAI;

// The one game manager of a run. It is made with the first scene and survives every scene load.
// It carries the designer's tunables and per-level tables and the names of the templates from
// which customers, workers, stations, boxes, effects and signs are made (GamemanagerTunables),
// and the live lists of the current level's customers and workers. It opens the saved level's scene
// at launch, the next level's on request, and every frame counts down the spawn and the dispatch
// timers.
class Gamemanager : public eng::Component, public GamemanagerTunables {
public:
    static eng::Instance<Gamemanager> instance;
    eng::Ref<CameraMove> m_camera;
    eng::Ref<eng::GameObject> m_worldCanvas;
    eng::Ref<eng::GameObject> m_coinroot;
    // Live lists of the current level; the scene owns what they refer to.
    std::vector<eng::Ref<eng::GameObject>> m_cusList;
    std::vector<eng::Ref<WokerAI>> m_wokers;
    std::vector<eng::Ref<Customer>> m_waitForDoc;
    bool m_canCreate = true;
    eng::Ref<eng::GameObject> m_cinecamera;

    // Counts for run summaries: spawn attempts and matching passes so far.
    int64_t spawnAttempts = 0;
    int64_t matchingPasses = 0;

    void Awake() override;
    // The frame step: the spawn timer, then the dispatch timer.
    void Update() override;

    void LoadCurLevel();
    void LoadNextLevel();
    void ClearData();
    // Walking speed of every worker present, in list order; later workers keep their own.
    void SetSpeed(float _speed);
    // Does nothing: the level's camera is placed by CameraMove within the level's limits.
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
    // Does nothing: customers are spawned by CheckAndCreateCustomer2 alone.
    void CheckAndCreateCustomer() {}
    // Does nothing: customers are matched through service pairs (CheckCustomerToPairpos).
    void CheckCustomer(ItemID* _emptyitem) { (void)_emptyitem; }
    // Does nothing: workers are matched through service pairs (TotalCheck2, CheckDoctor2).
    void CheckDoctor(ItemID* _emptyitem) { (void)_emptyitem; }
    // Does nothing: a free worker waits for a pair to call it (CheckDoctor2).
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
