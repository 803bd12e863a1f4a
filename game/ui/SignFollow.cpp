#include "game/ui/SignFollow.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelData.h"

void SignFollow::PlaceOnScreen(eng::GameObject& sign, const eng::GameObject& target) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const glm::vec3 p = target.transform.position() + glm::vec3(0.0f, kScreenLift, 0.0f);
    sign.transform.SetPosition(cam->WorldToScreenPoint(p));
}

int SignFollow::CurrentLevelId() {
    const LevelData* level = LevelData::Find();
    return level ? level->关卡id : 0;
}
