/*
 * Places screen-mode signs by projecting a point above their target, and reads the current level's
 * id; neither helper keeps any state.
 */
#include "game/ui/SignFollow.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelData.h"

void SignFollow::PlaceOnScreen(eng::GameObject& sign, const eng::GameObject& target) {
    const eng::CameraSystem* cameras = sign.world().Find<eng::CameraSystem>();
    const eng::Camera* cam = cameras ? cameras->mainCamera() : nullptr;
    if (!cam) return;
    // The lift is added in world units before projecting, so its size in pixels depends on the
    // camera.
    const glm::vec3 p = target.transform.position() + glm::vec3(0.0f, kScreenLift, 0.0f);
    sign.transform.SetPosition(cam->WorldToScreenPoint(p));
}

int SignFollow::CurrentLevelId(const eng::World& world) {
    const LevelData* level = LevelData::Find(world);
    return level ? level->关卡id : 0;
}
