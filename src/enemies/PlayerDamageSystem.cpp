/*
 * Takes one point of health and blinks the UI for each PlayerDamage entity, but only once the game
 * has started.
 */
#include "enemies/PlayerDamageSystem.h"

#include "core/Components.h"
#include "core/Events.h"
#include "core/GameState.h"
#include "ui/GameUI.h"

namespace Prairie {

PlayerDamageSystem::PlayerDamageSystem(Ecs::Inputs& inputs)
    : _gameState(inputs.Get<GameState>()), _gameUI(inputs.Get<GameUI>()), _player(inputs.FilterFor<Player>()),
      _filter(inputs.FilterFor<PlayerDamage>()) {}

void PlayerDamageSystem::Run() {
    if (!_gameState.GameStarted() || _player.Count() == 0)
        return;
    Player& player = _player.ComponentAt<Player>(0);
    for (int i : _filter) {
        (void)i;
        player.health -= 1;
        _gameUI.Blink();
    }
    // Tested after the loop, so several shots end the run with one call; health 1 and two shots
    // give -1.
    if (player.health < 1)
        _gameState.GameOver();
}

} // namespace Prairie
