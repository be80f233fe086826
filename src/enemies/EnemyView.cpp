#include "enemies/EnemyView.h"

#include "core/Events.h"
#include "ecs/World.h"

namespace Prairie {

void EnemyView::Init(Ecs::World& world, Ecs::Entity entity) {
    _world = &world;
    EntityView::Init(entity);
}

void EnemyView::OnMeleeAttack() {
    if (!_world || _world->IsShutDown())
        return;
    const Ecs::Entity entity = _world->CreateEntity();
    _world->GetOrAdd<MeleeEnemyAttackEvt>(entity);
}

} // namespace Prairie
