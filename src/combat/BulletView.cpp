#include "combat/BulletView.h"

#include "core/Events.h"
#include "ecs/World.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

void BulletView::Init(Ecs::World& world) {
    _world = world.Ref();
}

void BulletView::EngineContactBegin(const Engine::Contact& contact) {
    Ecs::World* world = _world.Get();
    if (world == nullptr)
        return;
    const Ecs::Entity entity = world->CreateEntity();
    BulletHitEvent& hit = world->GetOrAdd<BulletHitEvent>(entity);
    hit.Bullet = &Object();
    hit.Collider = contact;
}

void BulletView::EngineFrame() {
    _flightTime += GetServices().time->DeltaTime();
    if (_flightTime >= MaxFlightTime)
        Object().Destroy();
}

} // namespace Prairie
