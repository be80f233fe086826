/*
 * Steps enemies that hold neither Ragdoll nor Shooting towards the player while the player stands
 * at their waypoint. Within StrikeDistance it sets the Attack trigger and stops moving them; the
 * harm comes later, through EnemyView::OnMeleeAttack and MeleeEnemyAttackSystem.
 */
#include "enemies/EnemyMoveSystem.h"

#include "core/Components.h"
#include "core/GameConfig.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneNode.h"

namespace Prairie {

const int EnemyMoveSystem::AttackTriggerHash = Engine::AnimationController::StringToHash("Attack");

EnemyMoveSystem::EnemyMoveSystem(Ecs::Inputs& inputs)
    : _filter(inputs.FilterFor<Enemy>(Ecs::Exclude<Ragdoll, Shooting>())),
      _player(inputs.FilterFor<Player>()), _gameConfig(inputs.Get<GameConfig>()),
      _time(*inputs.Get<Engine::Services>().time) {}

void EnemyMoveSystem::Run() {
    if (_player.Count() == 0)
        return;
    const Player& player = _player.ComponentAt<Player>(0);
    const PlayerView* playerView = player.view.Get();
    if (!playerView)
        return;
    const glm::vec3 target = playerView->Node().Position();

    for (int i : _filter) {
        Enemy& enemy = _filter.ComponentAt<Enemy>(i);
        // The last test matters when neither side has a waypoint: the two would compare equal and
        // the enemy would set off.
        const bool active = !player.isMoving && enemy.waypoint == player.waypoint && player.waypoint;
        EnemyView* view = enemy.view.Get();
        if (!active || enemy.killed || enemy.reachedPlayer || !view)
            continue;
        Engine::SceneNode& node = view->Node();
        const glm::vec3 dir = Engine::Math::Direction(node.Position(), target);
        if (glm::distance(node.Position(), target) <= StrikeDistance) {
            // Keeps the trigger from being set again each frame; BulletHitEnemySystem clears the
            // flag when a hit breaks the strike off.
            enemy.reachedPlayer = true;
            if (Engine::AnimationController* animator = enemy.animator.Get())
                animator->SetTrigger(AttackTriggerHash);
            continue;
        }
        // Frame time keeps the pace independent of the frame rate: with a unit direction and a
        // speed of 3, a frame of 0.02 seconds moves the enemy 0.06 units.
        node.SetPosition(node.Position() + dir * _gameConfig.enemyMoveSpeed * _time.DeltaTime());
    }
}

} // namespace Prairie
