#include "game/camera/Lookcamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void Lookcamera::Update() {
    const eng::CameraSystem* cameras = world().Find<eng::CameraSystem>();
    const eng::Camera* camera = cameras ? cameras->mainCamera() : nullptr;
    if (!camera) return;
    // A camera exactly at the object gives no direction; the facing is kept.
    transform().SetForward(transform().position() - camera->transform().position());
}
