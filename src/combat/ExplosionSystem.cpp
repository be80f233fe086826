/*
 * Consumes the Explosion entities made by DetonateExplosivesSystem. For each it leaves a VfxMarker
 * at the centre, sets the health of the enemies in range to 0 and throws them up, then destroys
 * the entity so that the blast happens once. Other explosives are not touched here: which ones go
 * off together was settled when the bullet hit was counted.
 */
#include "combat/ExplosionSystem.h"

#include "core/Components.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "ecs/World.h"
#include "enemies/EnemyView.h"
#include "engine/core/Services.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

ExplosionSystem::ExplosionSystem(Ecs::Inputs& inputs)
    : _world(inputs.GetWorld()), _filter(inputs.FilterFor<Explosion>()),
      _physics(*inputs.Get<Engine::Services>().physics) {}

void ExplosionSystem::Run() {
    for (int i : _filter) {
        // Taken by value, so centre and range stay usable while the loop creates entities and adds
        // components.
        const Explosion explosion = _filter.ComponentAt<Explosion>(i);
        const Ecs::Entity effect = _world.CreateEntity();
        VfxMarker& marker = _world.GetOrAdd<VfxMarker>(effect);
        marker.type = EffectType::Explosion;
        marker.pos = explosion.center;

        for (Engine::Collider* collider : _physics.OverlapSphere(explosion.center, explosion.range)) {
            // Looks on the collider's own object and not its parents, so a collider on a child
            // object does not count as the enemy.
            EnemyView* view = collider->Object().GetBehaviour<EnemyView>();
            if (!view || !view->Entity().IsAlive())
                continue;
            Enemy& enemy = _world.GetOrAdd<Enemy>(view->Entity());
            enemy.health = 0;
            Engine::Ragdoll* ragdoll = enemy.ragdoll.Get();
            Engine::RigidBody* hips = ragdoll ? ragdoll->HipBody() : nullptr;
            // An enemy without a ragdoll or a hip body still has its health at 0; it just isn't
            // thrown.
            if (!hips)
                continue;
            // A standing enemy's bones follow its animation and would take no push. The kill later in
            // this frame lets the ragdoll go anyway; letting it go now keeps the throw.
            ragdoll->Disconnect();
            // The push is straight up wherever the enemy stands. One reached by two blasts in the
            // same run gets 30 twice, 60 in all.
            hips->AddImpulse(glm::vec3(0.0f, UpwardImpulse, 0.0f));
        }
        _world.Destroy(_filter.EntityAt(i));
    }
}

} // namespace Prairie
