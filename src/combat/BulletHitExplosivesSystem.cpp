#include "combat/BulletHitExplosivesSystem.h"

#include "combat/ExplosivesView.h"
#include "core/Components.h"
#include "core/Events.h"
#include "ecs/World.h"
#include "engine/core/Services.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

BulletHitExplosivesSystem::BulletHitExplosivesSystem(Ecs::Inputs& inputs)
    : _events(inputs.FilterFor<BulletHitEvent>()), _world(inputs.GetWorld()),
      _physics(*inputs.Get<Engine::Services>().physics) {}

void BulletHitExplosivesSystem::Run() {
    for (int i : _events) {
        const BulletHitEvent& hit = _events.ComponentAt<BulletHitEvent>(i);
        if (Engine::SceneObject* bullet = hit.Bullet.Get())
            bullet->Destroy();
        Engine::SceneObject* struck = hit.Collider.object.Get();
        ExplosivesView* view = struck ? struck->GetBehaviourInParents<ExplosivesView>() : nullptr;
        // Explosives switched on after the level started have no entity and take no part: struck,
        // they set nothing off, and within another's range they are not counted.
        if (!view || !view->Entity().IsAlive())
            continue;
        for (Engine::Collider* collider : _physics.OverlapSphere(view->Node().Position(), view->range)) {
            ExplosivesView* reached = collider->Object().GetBehaviour<ExplosivesView>();
            if (reached && reached->Entity().IsAlive())
                _world.GetOrAdd<Explosives>(reached->Entity()).damage += 1;
        }
    }
}

} // namespace Prairie
