#include "enemies/UpdateEnemiesSystem.h"

#include "core/Components.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneNode.h"

namespace Prairie {

UpdateEnemiesSystem::UpdateEnemiesSystem(Ecs::Inputs& inputs)
    : _filter(inputs.FilterFor<Enemy>()), _player(inputs.FilterFor<Player>()) {}

void UpdateEnemiesSystem::Run() {
    if (_player.Count() == 0)
        return;
    const PlayerView* playerView = _player.ComponentAt<Player>(0).view.Get();
    if (!playerView)
        return;
    const Engine::SceneNode& targetNode = playerView->Node();
    const glm::vec3 target = targetNode.Position();
    for (int i : _filter) {
        Enemy& enemy = _filter.ComponentAt<Enemy>(i);
        EnemyView* view = enemy.view.Get();
        if (enemy.killed || !view)
            continue;
        Engine::SceneNode& node = view->Node();
        Enemy::Facing& facing = enemy.facing;
        // The turn would come out as it did last time, bit for bit.
        if (facing.self == &node && facing.target == &targetNode && facing.selfMoves == node.MoveCount() &&
            facing.targetMoves == targetNode.MoveCount())
            continue;
        const glm::vec3 dir = Engine::Math::Direction(node.Position(), target);
        if (dir != glm::vec3(0.0f))
            node.SetForward(dir);
        // Worked out now, so that the count moves on with any later change to the placement.
        node.WorldMatrix();
        facing = {&node, &targetNode, node.MoveCount(), targetNode.MoveCount()};
    }
}

} // namespace Prairie
