#include "game/camera/Lookcamera.h"

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"

void Lookcamera::Update() {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    // A camera exactly at the object gives no direction; the facing is kept.
    transform().SetForward(transform().position() - camera->transform().position());
}
