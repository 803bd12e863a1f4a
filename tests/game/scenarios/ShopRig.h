#pragma once

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/JsonAsset.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Customer.h"
#include "game/actors/WokerAI.h"
#include "game/level/LevelScene.h"
#include "game/stations/ItemID.h"
#include "game/templates/CharacterTemplates.h"
#include "game/templates/EffectTemplates.h"
#include "game/templates/GameTemplates.h"
#include "game/templates/StationTemplates.h"
#include "game/wallet/SaveKeys.h"
#include "tests/game/fixtures/GameTestWorld.h"

// A running shop for actor and scenario tests (and the shop benchmarks): the engine's headless
// services, the game manager with the game's real character,
// station, sign and effect templates, the user interface with its world layer, the wallet, and a
// level read from a fixture file in this folder (the level scene format) on a walkable floor.
// Frames are 1/120 s; the seed is fixed. Stations and workers are made by the game manager's own
// creation operations once the level has started.
struct ShopRig {
    GameTestWorld g;
    eng::NavWorld* nav = nullptr;
    Gamemanager* gm = nullptr;
    UIManager* ui = nullptr;
    SaveManager* wallet = nullptr;
    LevelData* level = nullptr;
    eng::GameObject* worldCanvas = nullptr;
    eng::GameObject* coinroot = nullptr;

    // cap: customers present at once. levelId replaces the file's level id when 0 or more.
    explicit ShopRig(int cap = 5, int levelId = -1, const std::string& levelFile = "shop_level") {
        eng::InstallServices(g.world);
        nav = g.world.Find<eng::NavWorld>();
        GameTemplates::Register(g.world);
        CharacterTemplates::Register(g.world);
        EffectTemplates::Register(g.world);
        {
            eng::World::BuildScope scope(g.world);
            gm = g.MakeManager();
            gm->m_customerPrefabs = {"customer_0", "customer_1", "customer_2", "customer_3"};
            gm->m_wokerPrefabs = {"worker_0", "worker_1"};
            gm->m_machinePrefabs.clear();
            gm->m_crops.clear();
            for (int k = 0; k < kStationKindCount; ++k) {
                gm->m_machinePrefabs.push_back(StationTemplates::StationName(WokerType(k)));
                gm->m_crops.push_back(StationTemplates::CropName(WokerType(k)));
            }
            gm->m_needTypeUIPre = {"needsign_1", "needsign_2", "needsign_3"};
            gm->m_waitUIPre = "waitbar";
            gm->m_upgradeUI = "upgradesign";
            gm->m_coinPre = "coin";
            gm->m_boxpre = "workerbox";
            gm->m_createEf = "unlock_effect";
            gm->钱ui移动高度 = 120.0f;

            worldCanvas = g.world.CreateObject("WorldCanvas");
            worldCanvas->AddComponent<eng::Canvas>()->renderMode =
                eng::Canvas::RenderMode::WorldSpace;
            gm->m_worldCanvas = worldCanvas;
            ui = g.MakeUI();
            ui->m_worldCanvas = worldCanvas;
            eng::GameObject* screen = g.world.CreateObject("ScreenCanvas");
            screen->AddComponent<eng::Canvas>();
            coinroot = g.world.CreateObject("CoinRoot", &screen->transform);
            coinroot->AddComponent<eng::RectTransform>();
            gm->m_coinroot = coinroot;
            wallet = g.MakeWallet();
        }

        const std::string path =
            std::string(IDLEWARD_SOURCE_DIR) + "/tests/game/scenarios/" + levelFile + ".json";
        std::ifstream in(path);
        eng::JsonAsset asset{path, nlohmann::json::parse(in)};
        LevelScene scene = LevelScene::Read(asset, "shop", 6);
        if (levelId >= 0) scene.关卡id = levelId;
        // The level's saved bonuses exist already, with this cap on customers present.
        const int L = scene.关卡id;
        g.store.SetInt(SaveKeys::Key(SaveKeys::kTotalIncomeRate, L), 1);
        g.store.SetInt(SaveKeys::Key(SaveKeys::kTotalMoveSpeedRate, L), 0);
        g.store.SetInt(SaveKeys::Key(SaveKeys::kTotalWokerNum, L), 0);
        g.store.SetInt(SaveKeys::Key(SaveKeys::kTotalMaxCustomerNum, L), cap);
        scene.Build(g.world);
        level = LevelData::Find(g.world);
        nav->BuildFloor({-6.0f, -13.0f}, {6.0f, 6.0f}, 0.0f);
        nav->BuildNow();
        // The level's start-up runs on its first frame.
        g.world.RunFrames(1);
    }

    // A station of the level's kind made as an unlock box makes it, facing the pairs.
    ItemID* Station(const glm::vec3& at, WokerType kind = WokerType::m_wt1,
                    MachineDir dir = MachineDir::down) {
        gm->CreateMachine(kind, at, dir);
        const auto& list = level->m_machineObjs[size_t(kind) < 15 ? size_t(kind) : 0];
        return list.empty() ? nullptr : list.back().get();
    }
    // The two stations of the fixture shop, behind the pairs; obstacles are built at once.
    void Stations() {
        Station({-1.5f, 0.0f, 3.0f});
        Station({1.5f, 0.0f, 3.0f});
        nav->BuildNow();
    }
    WokerAI* Worker(const glm::vec3& at, WokerType kind = WokerType::m_wt1) {
        const size_t before = gm->m_wokers.size();
        gm->CreateWoker(kind, at);
        return gm->m_wokers.size() > before ? gm->m_wokers.back().get() : nullptr;
    }
    // One spawn attempt; the new customer, or nullptr when none was kept.
    Customer* Spawn() {
        const size_t before = gm->m_cusList.size();
        gm->CheckAndCreateCustomer2();
        if (gm->m_cusList.size() == before) return nullptr;
        return gm->m_cusList.back()->GetComponent<Customer>();
    }
    // A customer made from a template with a given order, not placed anywhere yet.
    Customer* MakeCustomer(std::vector<WokerType> kinds, std::vector<int32_t> counts,
                           const glm::vec3& at, const std::string& templ = "customer_0") {
        eng::GameObject* go = g.world.Instantiate(templ, at);
        Customer* c = go->GetComponent<Customer>();
        CusNeeds needs;
        needs.InitData(std::move(kinds), std::move(counts));
        c->InitCus(needs);
        return c;
    }
    PairPos* Pair(size_t i) const { return level->m_pairPos[i].get(); }
    Linepos* Queue(size_t i) const { return level->m_customerLinePos[i].get(); }
    Linepos* Idle(size_t i) const { return level->m_doctorIdlePos[i].get(); }

    eng::BigInt Money() const { return wallet->MyMoney(); }
    double Now() const { return g.world.clock().time(); }
    void Frames(int n) { g.world.RunFrames(n); }
    void Seconds(double s) { g.world.RunSeconds(s); }
    // Steps until pred holds (at most maxSeconds); returns the time it first held, or -1.
    double RunUntil(const std::function<bool()>& pred, double maxSeconds = 30.0) {
        const double end = Now() + maxSeconds;
        while (Now() < end) {
            Frames(1);
            if (pred()) return Now();
        }
        return -1.0;
    }
};
