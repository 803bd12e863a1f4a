/*
 * Holds cameras and rigs through references that can go empty and, once per step, lets one rig
 * place one camera. Step drops empty references, stamps rigs that have just come on, and only then
 * picks the rig with the highest stamp. Between steps activeRig answers from the flags of the last
 * step, while mainCamera checks the live state.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/FollowRig.h"

namespace eng {

namespace {
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }),
               list.end());
}
}  // namespace

void CameraSystem::Register(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end())
        cameras_.emplace_back(camera);
}

void CameraSystem::Register(FollowRig* rig) {
    if (std::find(rigs_.begin(), rigs_.end(), rig) == rigs_.end()) rigs_.emplace_back(rig);
}

void CameraSystem::SetMain(Camera* camera) {
    main_ = Ref<Camera>(camera);
}

Camera* CameraSystem::mainCamera() const {
    if (Camera* chosen = main_.get(); chosen && chosen->isActiveAndEnabled()) return chosen;
    for (const Ref<Camera>& c : cameras_) {
        if (Camera* camera = c.get(); camera && camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

FollowRig* CameraSystem::activeRig() const {
    FollowRig* best = nullptr;
    for (const Ref<FollowRig>& r : rigs_) {
        FollowRig* rig = r.get();
        if (!rig || !rig->wasOn_) continue;
        if (!best || rig->switchedOn_ > best->switchedOn_) best = rig;
    }
    return best;
}

void CameraSystem::Step() {
    Prune(cameras_);
    // Must come before the loop below, which dereferences each rig without a null check.
    Prune(rigs_);
    for (const Ref<FollowRig>& r : rigs_) {
        FollowRig* rig = r.get();
        const bool on = rig->isActiveAndEnabled();
        // Only a change from off to on takes a new number. If A holds 1 and B holds 2, B drives;
        // once A has been off for a step and returns, it gets 3 and takes over.
        if (on && !rig->wasOn_) rig->switchedOn_ = ++switchCount_;
        rig->wasOn_ = on;
    }
    FollowRig* rig = activeRig();
    Camera* camera = mainCamera();
    if (!rig || !camera) return;
    rig->Place();
    // A rig on the camera's own object has already moved it through the shared transform.
    if (&camera->gameObject() == &rig->gameObject()) return;
    camera->transform().SetPosition(rig->transform().position());
    camera->transform().SetRotation(rig->transform().rotation());
}

}  // namespace eng
