/*
 * Turns a pointer press into an entity with an InputEvent that carries the direction of the camera
 * ray through the pointer. At most one is created per Run.
 */
#include "level/PlayerInputSystem.h"

#include "core/Events.h"
#include "core/LevelData.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace Prairie {

PlayerInputSystem::PlayerInputSystem(Ecs::Inputs& inputs)
    : _sceneData(inputs.Get<SceneData>()), _world(inputs.GetWorld()),
      _services(inputs.Get<Engine::Services>()) {}

void PlayerInputSystem::Run() {
    // This blocks the press over any active raycast target, even one without a handler. Without a
    // UI system the test is skipped and presses go through.
    if (_services.ui && _services.ui->IsPointerOverUi())
        return;
    if (!_services.input || !_services.input->PointerWentDown())
        return;
    Engine::Camera* camera = _sceneData.camera.Get();
    if (!camera)
        return;
    const Engine::Ray ray = camera->ScreenPointToRay(_services.input->PointerPosition());
    const Ecs::Entity entity = _world.CreateEntity();
    // Only the direction is passed on; the ray's origin is not.
    _world.GetOrAdd<InputEvent>(entity).Dir = ray.direction;
}

} // namespace Prairie
