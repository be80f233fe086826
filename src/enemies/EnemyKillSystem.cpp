/*
 * Finds enemies that are due to die and settles each death once. Run checks the health that
 * BulletHitEnemySystem lowers and the height of the hips, then marks the enemy killed, disconnects
 * its ragdoll, and leaves an event and an effect marker. Each kill also moves a count in GameState
 * that feeds the button's progress.
 */
#include "enemies/EnemyKillSystem.h"

#include "bonus/RewardedAdBtn.h"
#include "core/Components.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/GameState.h"
#include "enemies/EnemyView.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BodyRenderer.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

EnemyKillSystem::EnemyKillSystem(Ecs::Inputs& inputs)
    : _world(inputs.GetWorld()), _filter(inputs.FilterFor<Enemy>()), _gameConfig(inputs.Get<GameConfig>()),
      _gameState(inputs.Get<GameState>()), _rewardedAdBtn(inputs.Get<RewardedAdBtn>()) {}

void EnemyKillSystem::Run() {
    for (int i : _filter) {
        Enemy& enemy = _filter.ComponentAt<Enemy>(i);
        if (enemy.killed)
            continue;
        Engine::Ragdoll* ragdoll = enemy.ragdoll.Get();
        Engine::RigidBody* hips = ragdoll ? ragdoll->HipBody() : nullptr;
        if (!hips)
            continue;
        const float hipHeight = hips->Node().Position().y;
        // The band's edges still count as inside: hips at exactly -10 or 50 do not kill.
        const bool dies = enemy.health <= 0 || hipHeight < LowestHipHeight || hipHeight > HighestHipHeight;
        if (!dies)
            continue;

        enemy.killed = true;
        ragdoll->Disconnect();
        _world.GetOrAdd<EnemyKilledEvt>(_filter.EntityAt(i));

        const Ecs::Entity effect = _world.CreateEntity();
        VfxMarker& marker = _world.GetOrAdd<VfxMarker>(effect);
        marker.type = EffectType::EnemyKilled;
        marker.pos = hips->PhysicsPosition() + glm::vec3(0.0f, 1.0f, 0.0f);

        if (EnemyView* view = enemy.view.Get())
            if (Engine::BodyRenderer* renderer = view->renderer.Get())
                renderer->SetMaterial(_gameConfig.killedEnemyMaterial);

        // Starting from 0, three kills give 1, 2 and 3, each passed on as progress; the next sets
        // the count to 0 and makes no call to the button.
        if (_gameState.KillCount() < 3) {
            _gameState.SetKillCount(_gameState.KillCount() + 1);
            _rewardedAdBtn.SetProgress(_gameState.KillCount());
        } else {
            _gameState.SetKillCount(0);
        }
    }
}

} // namespace Prairie
