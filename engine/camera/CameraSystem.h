#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"

namespace eng {

class Camera;
class FollowRig;
class World;

// The world's cameras and follow rigs. Cameras and rigs register themselves when they wake up;
// the frame step (after tweens, in the navigation phase, so before drawing) lets the active rig
// place the main camera.
class CameraSystem {
public:
    CameraSystem() = default;

    // Creates the system if needed and registers its frame step (once).
    static CameraSystem& Install(World& world);
    // The world's system, created without a frame step if missing.
    static CameraSystem& Ensure(World& world);
    // The installed system (with its frame step), or nullptr.
    static CameraSystem* Of(World& world);

    Camera* mainCamera() const;
    // Makes this camera the main one while it is active and enabled (nullptr: back to the first).
    void SetMain(Camera* camera);

    // The rig that drives the camera now, or nullptr.
    FollowRig* activeRig() const;
    // One step: notes rigs switched on since the last step, places the active rig and copies
    // it to the main camera.
    void Step();

    void Register(Camera* camera);
    void Register(FollowRig* rig);

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<FollowRig>> rigs_;
    Ref<Camera> main_;
    uint64_t switchCount_ = 0;
    bool installed_ = false;
};

}  // namespace eng
