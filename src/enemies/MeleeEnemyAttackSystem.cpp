/*
 * Calls GameOver once per Run if a MeleeEnemyAttackEvt exists, however many there are, and leaves
 * the events in place.
 */
#include "enemies/MeleeEnemyAttackSystem.h"

#include "core/Events.h"
#include "core/GameState.h"

namespace Prairie {

MeleeEnemyAttackSystem::MeleeEnemyAttackSystem(Ecs::Inputs& inputs)
    : _gameState(inputs.Get<GameState>()), _filter(inputs.FilterFor<MeleeEnemyAttackEvt>()) {}

void MeleeEnemyAttackSystem::Run() {
    if (_filter.Count() > 0)
        _gameState.GameOver();
}

} // namespace Prairie
