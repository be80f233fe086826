/*
 * Runs each shooter's countdown and turns its end into a shot. Run counts only for living enemies
 * of the player's stop while the player stands still; the others keep their remaining time. A shot
 * puts the flash and the damage on two new entities, both given the muzzle's position, and plays
 * the sound there.
 */
#include "enemies/EnemyShootingSystem.h"

#include "core/Components.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/SoundType.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneNode.h"
#include "fx/AudioService.h"

namespace Prairie {

// Leaving out Ragdoll halts the countdown while an enemy is down.
EnemyShootingSystem::EnemyShootingSystem(Ecs::Inputs& inputs)
    : _gameConfig(inputs.Get<GameConfig>()), _audioService(inputs.Get<AudioService>()),
      _world(inputs.GetWorld()), _filter(inputs.FilterFor<Enemy, Shooting>(Ecs::Exclude<Ragdoll>())),
      _player(inputs.FilterFor<Player>()), _time(*inputs.Get<Engine::Services>().time),
      _random(*inputs.Get<Engine::Services>().random) {}

void EnemyShootingSystem::Run() {
    if (_player.Count() == 0)
        return;
    const Player& player = _player.ComponentAt<Player>(0);
    for (int i : _filter) {
        const Enemy& enemy = _filter.ComponentAt<Enemy>(i);
        // Without the null check an enemy with no waypoint would match a player with none.
        const bool active = !player.isMoving && player.waypoint && enemy.waypoint == player.waypoint;
        if (!active || enemy.killed)
            continue;
        Shooting& shooting = _filter.ComponentAt<Shooting>(i);
        shooting.shootTime -= _time.DeltaTime();
        if (shooting.shootTime > 0.0f)
            continue;
        // With 0.01 left and a step of 0.02 the timer reaches -0.01 and fires; the overshoot is
        // dropped, not taken off the next wait.
        shooting.shootTime = _random.Range(4.0f, 7.0f);

        const Ecs::Entity flash = _world.CreateEntity();
        VfxMarker& marker = _world.GetOrAdd<VfxMarker>(flash);
        marker.type = EffectType::EnemyMuzzleFlash;
        if (const Engine::SceneNode* muzzle = shooting.muzzle.Get())
            marker.pos = muzzle->Position();
        // Heard from the shooter's side but at full strength wherever it stands: a shot at the player
        // is a warning, never lost to distance.
        if (_gameConfig.sounds.size() > SoundType::EnemyShot)
            _audioService.PlaySoundAt(_gameConfig.sounds[SoundType::EnemyShot], marker.pos, WarningDistance);

        const Ecs::Entity damage = _world.CreateEntity();
        _world.GetOrAdd<PlayerDamage>(damage).from = marker.pos;
    }
}

} // namespace Prairie
