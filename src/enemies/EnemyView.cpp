/*
 * Keeps a WorldRef from Init so that a landed blow can be put into the ECS as a
 * MeleeEnemyAttackEvt entity.
 */
#include "enemies/EnemyView.h"

#include "core/Events.h"
#include "ecs/World.h"

namespace Prairie {

void EnemyView::Init(Ecs::World& world, Ecs::Entity entity) {
    _world = world.Ref();
    EntityView::Init(entity);
}

void EnemyView::OnMeleeAttack() {
    Ecs::World* world = _world.Get();
    // With the World gone, the blow is dropped.
    if (world == nullptr)
        return;
    const Ecs::Entity entity = world->CreateEntity();
    world->GetOrAdd<MeleeEnemyAttackEvt>(entity);
}

} // namespace Prairie
