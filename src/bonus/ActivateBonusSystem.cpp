/*
 * Turns earned-bonus events into a running bonus on the first player entity: the arms are swapped
 * on its view, a Bonus component gets the full time, and the start sound plays. Run reads the
 * events through a filter and does not remove them.
 */
#include "bonus/ActivateBonusSystem.h"

#include "core/Components.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/PlayerView.h"
#include "core/SoundType.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "fx/AudioService.h"

namespace Prairie {

ActivateBonusSystem::ActivateBonusSystem(Ecs::Inputs& inputs)
    : _gameConfig(inputs.Get<GameConfig>()), _audioService(inputs.Get<AudioService>()),
      _events(inputs.FilterFor<EarnedBonusEvt>()), _player(inputs.FilterFor<Player>()),
      _world(inputs.GetWorld()) {}

void ActivateBonusSystem::Run() {
    // Position 0 is read below, so without a player the events have no effect.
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
        // GetOrAdd reuses a running Bonus, so a further reward resets the time instead of adding
        // to it: with bonusTime 10 and 4 left, it becomes 10, not 14.
        _world.GetOrAdd<Bonus>(playerEntity).time = _gameConfig.bonusTime;
        // A sound list too short to have a BonusStart entry skips the sound, and the bonus still
        // starts.
        if (_gameConfig.sounds.size() > SoundType::BonusStart)
            _audioService.PlaySound(_gameConfig.sounds[SoundType::BonusStart]);
    }
}

} // namespace Prairie
