/*
 * Builds a small world in which signs, need signs and wait bars can be made by hand and stepped
 * through exact time. The constructor fixes the clock, installs tweens, and creates a manager and
 * a level whose components are then disabled, leaving them as sources of data. The builders return
 * components with their child references wired but not initialised, so a test calls Init itself
 * and then advances the world with the frame and time helpers.
 */
#pragma once

#include "../fixtures/GameTestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/InfoSign.h"
#include "game/ui/NeedTypeSgin.h"
#include "game/ui/SignUI.h"
#include "game/ui/Waiting.h"

// A headless world for sign tests: a game manager with sign offsets, a level of the given id,
// a target to follow, and 10 ms frames.
struct SignRig {
    static constexpr double kStep = 0.01;

    GameTestWorld g;
    Gamemanager* gm = nullptr;
    LevelData* level = nullptr;
    eng::GameObject* target = nullptr;

    explicit SignRig(int levelId = 1) {
        // With a fixed step, durations turn into frame counts that do not depend on the machine:
        // 0.2 seconds is 20 frames.
        g.world.clock().SetFixedStep(eng::Clock::SecondsToTicks(kStep));
        g.world.Install<eng::Tweens>(eng::World::Phase::Tween);
        gm = g.MakeManager();
        gm->enabled = false;
        level = g.MakeLevel(levelId);
        level->enabled = false;
        target = g.world.CreateObject("Target");
        // The three coordinates differ from each other, so a sign that mixes up its axes ends in a
        // visibly wrong place.
        target->transform.SetPosition({1.0f, 0.5f, 2.0f});
    }

    void Frames(int n) { g.world.RunFrames(n); }
    void Seconds(double s) { g.world.RunSeconds(s); }
    double Now() const { return g.world.clock().time(); }

    // Runs at least one frame before asking the predicate, and returns the clock time at which it
    // first held, not the time elapsed. The result is -1 if the limit passes first, so callers
    // subtract their own start time.
    template <class Pred>
    double RunUntil(Pred pred, double maxSeconds = 10.0) {
        const double end = Now() + maxSeconds;
        while (Now() < end) {
            Frames(1);
            if (pred()) return Now();
        }
        return -1.0;
    }

    // A wait bar with a fill image, scaled like a template would be.
    Waiting* Bar() {
        // The scope stays open until the return, so the component and the image it refers to are
        // made within one build.
        eng::World::BuildScope scope(g.world);
        eng::GameObject* bar = g.world.CreateObject("WaitBar");
        bar->transform.SetLocalScale(glm::vec3(0.8f));
        auto* w = bar->AddComponent<Waiting>();
        eng::GameObject* fill = g.world.CreateObject("fill", &bar->transform);
        w->fillImg = fill->AddComponent<eng::Image>();
        w->fillImg->color = eng::Color::Red();
        return w;
    }

    // A need sign with n slots of icon, tick and count.
    NeedTypeSgin* NeedSign(int n) {
        eng::World::BuildScope scope(g.world);
        eng::GameObject* root = g.world.CreateObject("NeedSign");
        // The scale is set before Init, which records it as the full size to grow back to. A value
        // other than 1 shows whether it is really remembered.
        root->transform.SetLocalScale(glm::vec3(1.25f));
        auto* s = root->AddComponent<NeedTypeSgin>();
        // The three lists grow together, so index i is the same slot in each. The children share
        // names between slots and must be reached through the lists, not by name.
        for (int i = 0; i < n; ++i) {
            s->m_imageType.push_back(
                g.world.CreateObject("icon", &root->transform)->AddComponent<eng::Image>());
            s->m_finishImage.push_back(
                g.world.CreateObject("tick", &root->transform)->AddComponent<eng::Image>());
            s->m_needNum.push_back(
                g.world.CreateObject("count", &root->transform)->AddComponent<eng::Text>());
        }
        return s;
    }

    SignUI* Sign() {
        eng::World::BuildScope scope(g.world);
        eng::GameObject* root = g.world.CreateObject("Sign");
        root->transform.SetLocalScale(glm::vec3(0.9f));
        auto* s = root->AddComponent<SignUI>();
        s->m_text = g.world.CreateObject("text", &root->transform)->AddComponent<eng::Text>();
        return s;
    }
};
