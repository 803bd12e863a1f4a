/*
 * Builds a small world with input, camera and UI systems for tests to derive from, and drives it
 * by hand. A test makes widgets under the canvas, then injects touches; each touch helper runs one
 * frame before it returns, so its effect can be checked on the next line. Nothing advances between
 * calls, which keeps the results independent of real time.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

// A world with the UI installed, a camera at (0, 0, -10) looking along +z and a screen canvas
// with the 1080 x 1920 reference on the default 540 x 960 screen (half a pixel per unit).
class UITestScene : public ::testing::Test {
protected:
    // Members are initialised in the order they stand here, so the world has to come first and the
    // systems before the camera and canvas.
    eng::World world;
    eng::Input& input = world.Install<eng::Input>(eng::World::Phase::Input);
    eng::CameraSystem& cameras = world.Install<eng::CameraSystem>(eng::World::Phase::Navigation);
    eng::UISystem& ui = world.Install<eng::UISystem>(eng::World::Phase::Input);
    eng::Camera* camera = MakeCamera();
    eng::Canvas* canvas = world.CreateObject("canvas")->AddComponent<eng::Canvas>();

    eng::Camera* MakeCamera() {
        auto* c = world.CreateObject("camera")->AddComponent<eng::Camera>();
        c->transform().SetPosition({0, 0, -10});
        return c;
    }

    // A null parent puts the widget under the canvas; children of the same parent stack in the
    // order they are made.
    eng::RectTransform* MakeRect(const char* name, eng::Transform* parent, glm::vec2 size,
                                 glm::vec2 position = {}) {
        auto* o = world.CreateObject(name, parent ? parent : &canvas->transform());
        auto* r = o->AddComponent<eng::RectTransform>();
        r->sizeDelta = size;
        r->SetAnchoredPosition(position);
        return r;
    }
    eng::Image* MakeImage(const char* name, eng::Transform* parent, glm::vec2 size,
                          glm::vec2 position = {}) {
        return MakeRect(name, parent, size, position)->gameObject().AddComponent<eng::Image>();
    }
    eng::Button* MakeButton(const char* name, eng::Transform* parent, glm::vec2 size,
                            glm::vec2 position, int& clicks) {
        eng::Image* image = MakeImage(name, parent, size, position);
        auto* b = image->gameObject().AddComponent<eng::Button>();
        // The listener keeps a reference to the caller's counter, which must outlive the last
        // click.
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    void Frame() { world.RunFrames(1); }
    // Leaves the finger down, so the caller has to follow it with Release.
    void Press(glm::vec2 at, int finger = 1) {
        input.InjectTouch(finger, eng::Input::TouchEvent::Down, at);
        Frame();
    }
    void MoveTo(glm::vec2 at, int finger = 1) {
        input.InjectTouch(finger, eng::Input::TouchEvent::Move, at);
        Frame();
    }
    void Release(glm::vec2 at, int finger = 1) {
        input.InjectTouch(finger, eng::Input::TouchEvent::Up, at);
        Frame();
    }
    // Down and up fall in two separate frames.
    void Tap(glm::vec2 at, int finger = 1) {
        Press(at, finger);
        Release(at, finger);
    }
    // The screen point of the screen centre.
    static glm::vec2 Centre() { return {270.0f, 480.0f}; }
};

// The tolerance applies to each axis on its own, not to the distance.
inline void ExpectNear2(const glm::vec2& a, const glm::vec2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

inline void ExpectNear3(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
