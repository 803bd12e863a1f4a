#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class Camera;
class FollowRig;
class World;

// The world's cameras and follow rigs, a world service. Cameras and rigs register themselves
// when they wake up (installing the service without its step if need be); the frame step, when
// installed in the navigation phase (after tweens, so before drawing), lets the active rig place
// the main camera.
class CameraSystem {
public:
    CameraSystem() = default;

    // The main camera: the one set with SetMain while it is active and enabled, else the first
    // active and enabled camera; nullptr when there is none.
    Camera* mainCamera() const;
    // Makes this camera the main one while it is active and enabled (nullptr: back to the first).
    void SetMain(Camera* camera);

    // The rig that drives the camera now, or nullptr.
    FollowRig* activeRig() const;
    // One step: notes rigs switched on since the last step, places the active rig and copies
    // it to the main camera.
    void Step();
    void Step(World&) { Step(); }

    void Register(Camera* camera);
    void Register(FollowRig* rig);

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<FollowRig>> rigs_;
    Ref<Camera> main_;
    uint64_t switchCount_ = 0;
};

}  // namespace eng
