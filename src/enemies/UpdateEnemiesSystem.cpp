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
    const glm::vec3 target = playerView->Node().Position();
    for (int i : _filter) {
        const Enemy& enemy = _filter.ComponentAt<Enemy>(i);
        EnemyView* view = enemy.view.Get();
        if (enemy.killed || !view)
            continue;
        const glm::vec3 dir = Engine::Math::Direction(view->Node().Position(), target);
        if (dir != glm::vec3(0.0f))
            view->Node().SetForward(dir);
    }
}

} // namespace Prairie
