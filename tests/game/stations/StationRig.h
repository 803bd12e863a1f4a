#pragma once

#include <string>
#include <vector>

#include "../fixtures/GameTestWorld.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/stations/ItemID.h"
#include "game/stations/ObjPiece.h"
#include "game/ui/Waiting.h"

// A headless level for station tests: manager, UI with its world canvas, a level whose service
// time is `serviceTime` for every kind, simple crop and wait bar templates, 10 ms frames.
struct StationRig {
    static constexpr double kStep = 0.01;

    GameTestWorld g;
    Gamemanager* gm = nullptr;
    UIManager* ui = nullptr;
    LevelData* level = nullptr;
    eng::GameObject* canvas = nullptr;
    int cropsMade = 0;

    explicit StationRig(float serviceTime = 2.0f, int levelId = 1) {
        g.world.clock().SetFixedStep(eng::Clock::SecondsToTicks(kStep));
        g.world.Install<eng::Tweens>(eng::World::Phase::Tween);
        gm = g.MakeManager();
        gm->m_waitUIPre = "test_wait_bar";
        gm->m_crops.clear();
        for (int k = 0; k < kStationKindCount; ++k) gm->m_crops.push_back("test_crop");
        canvas = g.world.CreateObject("WorldCanvas");
        canvas->AddComponent<eng::Canvas>()->renderMode = eng::Canvas::RenderMode::WorldSpace;
        gm->m_worldCanvas = canvas;
        {
            eng::World::BuildScope scope(g.world);
            ui = g.MakeUI();
            ui->m_worldCanvas = canvas;
        }
        std::vector<WokerType> kinds;
        for (int k = 0; k < kStationKindCount; ++k) kinds.push_back(WokerType(k));
        level = g.MakeLevel(levelId, kinds, std::vector<std::string>(kinds.size(), "10"));
        level->初始治理所需时间.assign(kinds.size(), serviceTime);
        // Only the stations run: no level start-up, no spawning.
        level->enabled = false;
        gm->enabled = false;
        g.world.RegisterTemplate("test_crop", [this](eng::World& w) {
            ++cropsMade;
            eng::GameObject* crop = w.CreateObject("Crop");
            crop->transform.SetLocalScale(glm::vec3(0.5f));
            return crop;
        });
        g.world.RegisterTemplate("test_wait_bar", [](eng::World& w) {
            eng::GameObject* bar = w.CreateObject("WaitBar");
            bar->AddComponent<Waiting>();
            return bar;
        });
        g.RegisterSignTemplate();
    }

    // A station with n pieces in a row and, as asked, plants (one per piece, or one for all).
    ItemID* Station(WokerType kind, int pieces, bool destroy = false, bool single = false,
                    int plants = 0) {
        eng::World::BuildScope scope(g.world);
        eng::GameObject* root = g.world.CreateObject("Station");
        root->transform.SetPosition({3.0f, 0.0f, -2.0f});
        ItemID* item = root->AddComponent<ItemID>();
        item->m_type = kind;
        item->m_itemTypeId = int(kind);
        item->是否销毁 = destroy;
        item->单株 = single;
        for (int i = 0; i < pieces; ++i) {
            eng::GameObject* p = g.world.CreateObject("piece", &root->transform);
            p->transform.SetLocalPosition({0.4f * float(i), 1.0f, 0.0f});
            p->transform.SetLocalEulerAngles({0.0f, 30.0f * float(i), 0.0f});
            item->m_objPiece.push_back(p->AddComponent<ObjPiece>());
        }
        for (int i = 0; i < plants; ++i) {
            eng::GameObject* plant = g.world.CreateObject("plant", &root->transform);
            plant->transform.SetLocalScale(glm::vec3(1.5f));
            item->m_zhizhu.push_back(plant);
        }
        return item;
    }

    // Registers and sets up a station as the creator does.
    ItemID* Placed(WokerType kind, int pieces, bool destroy = false, bool single = false,
                   int plants = 0) {
        ItemID* item = Station(kind, pieces, destroy, single, plants);
        level->AddMachine(item);
        item->InitUI();
        return item;
    }

    double Now() const { return g.world.clock().time(); }
    void Frames(int n) { g.world.RunFrames(n); }
    void Seconds(double s) { g.world.RunSeconds(s); }

    // Steps until pred holds (at most maxSeconds); returns the time it first held, or -1.
    template <class Pred>
    double RunUntil(Pred pred, double maxSeconds = 30.0) {
        const double end = Now() + maxSeconds;
        while (Now() < end) {
            Frames(1);
            if (pred()) return Now();
        }
        return -1.0;
    }

    static int Crops(const ItemID& item) {
        int n = 0;
        for (const auto& c : item.m_objs) n += c ? 1 : 0;
        return n;
    }
};
