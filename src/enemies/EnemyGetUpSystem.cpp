/*
 * Waits for enemies that hold Ragdoll but not Damage to come to rest, then reconnects their bodies
 * and removes Ragdoll, which opens the filters of EnemyMoveSystem and EnemyShootingSystem to them
 * again. Killed enemies are passed over and so stay down.
 */
#include "enemies/EnemyGetUpSystem.h"

#include "core/Components.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"

#include <glm/gtx/norm.hpp>

namespace Prairie {

const int EnemyGetUpSystem::AttackTriggerHash = Engine::AnimationController::StringToHash("Attack");

EnemyGetUpSystem::EnemyGetUpSystem(Ecs::Inputs& inputs)
    : _filter(inputs.FilterFor<Enemy, Ragdoll>(Ecs::Exclude<Damage>())), _world(inputs.GetWorld()),
      _random(*inputs.Get<Engine::Services>().random) {}

void EnemyGetUpSystem::Run() {
    for (int i : _filter) {
        Enemy& enemy = _filter.ComponentAt<Enemy>(i);
        if (enemy.killed)
            continue;
        // One bone above the limit keeps the whole enemy down. The limit is squared, so 0.1 means
        // a speed of about 0.32; missing bodies are skipped and do not hold the enemy back.
        bool atRest = true;
        for (const Engine::Ref<Engine::RigidBody>& bone : enemy.rigidbodies)
            if (const Engine::RigidBody* body = bone.Get();
                body && glm::length2(body->Velocity()) > RestSpeedSquared)
                atRest = false;
        if (!atRest)
            continue;

        for (const Engine::Ref<Engine::RigidBody>& bone : enemy.rigidbodies)
            if (Engine::RigidBody* body = bone.Get())
                body->SetVelocity(glm::vec3(0.0f));
        if (Engine::Ragdoll* ragdoll = enemy.ragdoll.Get())
            ragdoll->Connect();
        const Ecs::Entity entity = _filter.EntityAt(i);
        _world.Remove<Ragdoll>(entity);
        if (_world.Has<Shooting>(entity)) {
            if (Engine::AnimationController* animator = enemy.animator.Get())
                animator->SetTrigger(AttackTriggerHash);
            // Replaces whatever wait was left before the fall, so a shooter that has just stood up
            // holds fire for 7 to 10 seconds of active time.
            _world.GetOrAdd<Shooting>(entity).shootTime = _random.Range(7.0f, 10.0f);
        }
    }
}

} // namespace Prairie
