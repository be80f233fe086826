/*
 * Stands between the bullet hits and the blast: BulletHitExplosivesSystem raises the damage count,
 * this system swaps each hit explosive for an Explosion entity, and ExplosionSystem carries that
 * out. One hit is enough, and further hits do not make the blast larger.
 */
#include "combat/DetonateExplosivesSystem.h"

#include "combat/ExplosivesView.h"
#include "core/Components.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

DetonateExplosivesSystem::DetonateExplosivesSystem(Ecs::Inputs& inputs)
    : _world(inputs.GetWorld()), _filter(inputs.FilterFor<Explosives>()) {}

void DetonateExplosivesSystem::Run() {
    for (int i : _filter) {
        const Explosives& explosives = _filter.ComponentAt<Explosives>(i);
        if (explosives.damage <= 0)
            continue;
        const Ecs::Entity entity = _filter.EntityAt(i);
        if (ExplosivesView* view = explosives.view.Get()) {
            const Ecs::Entity blast = _world.CreateEntity();
            Explosion& explosion = _world.GetOrAdd<Explosion>(blast);
            // Centre and range are read from the view before its object is destroyed.
            explosion.center = view->Node().Position();
            explosion.range = view->range;
            view->Object().Destroy();
        }
        // Outside the view check, so an explosive whose view is already gone is cleared away
        // without a blast. The damage count goes with the entity, so it cannot set off a second
        // one.
        _world.Destroy(entity);
    }
}

} // namespace Prairie
