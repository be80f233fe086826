#include "combat/BulletView.h"

#include "core/Events.h"
#include "ecs/World.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

void BulletView::Init(Ecs::World& world) {
    _world = &world;
}

void BulletView::EngineContactBegin(const Engine::Contact& contact) {
    if (!_world || _world->IsShutDown())
        return;
    const Ecs::Entity entity = _world->CreateEntity();
    BulletHitEvent& hit = _world->GetOrAdd<BulletHitEvent>(entity);
    hit.Bullet = &Object();
    hit.Collider = contact;
}

void BulletView::EngineFrame() {
    _flightTime += GetServices().time->DeltaTime();
    if (_flightTime >= MaxFlightTime)
        Object().Destroy();
}

} // namespace Prairie
