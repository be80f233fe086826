/*
 * Turns each bullet contact into its effects on the scene and on the enemy struck. Run leaves an
 * impact marker and destroys the bullet, then climbs from the struck object to an EnemyView and
 * works on that enemy's entity: decal, interrupted attack, hit event, health, and last the
 * physical push. Health is only lowered here; EnemyKillSystem reads it and makes the kill. The
 * Ragdoll component added at the end also takes the enemy out of EnemyShootingSystem's filter.
 */
#include "enemies/BulletHitEnemySystem.h"

#include "core/AsyncService.h"
#include "core/Components.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "engine/anim/AnimationController.h"
#include "engine/math/Math.h"
#include "engine/physics/DecalProjector.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

const int BulletHitEnemySystem::InterruptAttackTriggerHash =
    Engine::AnimationController::StringToHash("InterruptAttack");

BulletHitEnemySystem::BulletHitEnemySystem(Ecs::Inputs& inputs)
    : _gameConfig(inputs.Get<GameConfig>()), _asyncSvc(inputs.Get<AsyncService>()),
      _events(inputs.FilterFor<BulletHitEvent>()), _player(inputs.FilterFor<Player>()),
      _world(inputs.GetWorld()) {}

void BulletHitEnemySystem::Run() {
    if (_player.Count() == 0)
        return;
    const PlayerView* playerView = _player.ComponentAt<Player>(0).view.Get();

    for (int i : _events) {
        const BulletHitEvent& hit = _events.ComponentAt<BulletHitEvent>(i);
        Engine::SceneObject* bullet = hit.Bullet.Get();
        // Read before the bullet is destroyed below, since the marker, the decal and the fallback
        // contact point need it.
        const glm::vec3 bulletPosition = bullet ? bullet->Node().Position() : glm::vec3(0.0f);

        const Ecs::Entity impact = _world.CreateEntity();
        VfxMarker& impactMarker = _world.GetOrAdd<VfxMarker>(impact);
        impactMarker.type = EffectType::BulletImpact;
        impactMarker.pos = bulletPosition;

        if (bullet)
            bullet->Destroy();

        Engine::SceneObject* struck = hit.Collider.object.Get();
        EnemyView* view = struck ? struck->GetBehaviourInParents<EnemyView>() : nullptr;
        // An enemy placed outside every stop has no entity and takes no part: struck, it only shows
        // the impact.
        if (!view || !view->Entity().IsAlive())
            continue;

        // A contact record without points is treated as a contact at the bullet.
        const glm::vec3 contactPoint =
            hit.Collider.points.empty() ? bulletPosition : hit.Collider.points[0].point;

        if (Engine::DecalProjector* projector =
                view->Object().GetBehaviourInChildren<Engine::DecalProjector>();
            projector && _gameConfig.hitDecal)
            projector->Project(*_gameConfig.hitDecal, contactPoint,
                               Engine::Math::Direction(bulletPosition, contactPoint));

        const Ecs::Entity entity = view->Entity();
        Enemy& enemy = _world.GetOrAdd<Enemy>(entity);

        if (!view->distant) {
            if (Engine::AnimationController* animator = enemy.animator.Get())
                animator->SetTrigger(InterruptAttackTriggerHash);
            enemy.reachedPlayer = false;
        }

        // The struck object's own name decides this, by a case-sensitive match anywhere in it:
        // "Head_01" counts, "head" does not.
        const bool head = struck->Name().find("Head") != std::string::npos;
        if (!enemy.killed) {
            // Bullets that find the event already there share it: a head hit followed by a body
            // hit leaves head true, two added to bullets, and the second one's point.
            EnemyHitEvt& struckEvent = _world.GetOrAdd<EnemyHitEvt>(entity);
            struckEvent.point = contactPoint;
            struckEvent.head = struckEvent.head || head;
            ++struckEvent.bullets;
        }

        if (head) {
            enemy.health = 0;
            const Ecs::Entity headHit = _world.CreateEntity();
            VfxMarker& headMarker = _world.GetOrAdd<VfxMarker>(headHit);
            headMarker.type = EffectType::HeadHit;
            headMarker.pos = contactPoint + glm::vec3(0.0f, 1.0f, 0.0f);
        } else {
            enemy.health -= 1;
        }

        // Health is already taken by now, so a struck object without a body still hurts the enemy
        // but moves nothing.
        Engine::RigidBody* body = struck->GetBehaviour<Engine::RigidBody>();
        if (!body)
            continue;

        // Points from the enemy to the player, so the negative factors below push away from the
        // player; without a player view it is zero and so are those pushes.
        const glm::vec3 dir =
            playerView ? Engine::Math::Direction(view->Node().Position(), playerView->Node().Position())
                       : glm::vec3(0.0f);

        // Asked before the component is added below: the first hit throws the enemy down, later
        // ones only shove it while Ragdoll stays.
        if (_world.Has<Ragdoll>(entity)) {
            _world.GetOrAdd<Damage>(entity).time = 1.0f;
            // Old motion is cleared first, so the shove does not add to it.
            for (const Engine::Ref<Engine::RigidBody>& bone : enemy.rigidbodies)
                if (Engine::RigidBody* boneBody = bone.Get())
                    boneBody->SetVelocity(glm::vec3(0.0f));
            body->AddImpulse(-150.0f * dir);
        } else {
            if (Engine::Ragdoll* ragdoll = enemy.ragdoll.Get()) {
                ragdoll->Disconnect();
                if (Engine::RigidBody* hips = ragdoll->HipBody())
                    hips->AddImpulse(glm::vec3(0.0f, 200.0f, 0.0f));
            }
            // Held as a Ref because the body may be gone when the delayed call runs.
            const Engine::Ref<Engine::RigidBody> pushed = body;
            _asyncSvc.ExecuteDelayed(
                [pushed, dir] {
                    if (Engine::RigidBody* target = pushed.Get())
                        target->AddImpulse(-50.0f * dir);
                },
                0.1f);
            _world.GetOrAdd<Ragdoll>(entity).time = _gameConfig.ragdolledStateTime;
        }
    }
}

} // namespace Prairie
