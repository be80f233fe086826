#include "bonus/ActivateBonusSystem.h"

#include "core/Components.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/PlayerView.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

ActivateBonusSystem::ActivateBonusSystem(Ecs::Inputs& inputs)
    : _gameConfig(inputs.Get<GameConfig>()), _events(inputs.FilterFor<EarnedBonusEvt>()),
      _player(inputs.FilterFor<Player>()), _world(inputs.GetWorld()) {}

void ActivateBonusSystem::Run() {
    if (_player.Count() == 0)
        return;
    const Ecs::Entity playerEntity = _player.EntityAt(0);
    for (int i : _events) {
        (void)i;
        if (PlayerView* view = _player.ComponentAt<Player>(0).view.Get()) {
            if (Engine::SceneNode* arms = view->arms.Get())
                arms->Object().SetActive(false);
            if (Engine::SceneNode* bonusArms = view->bonusArms.Get())
                bonusArms->Object().SetActive(true);
        }
        _world.GetOrAdd<Bonus>(playerEntity).time = _gameConfig.bonusTime;
    }
}

} // namespace Prairie
