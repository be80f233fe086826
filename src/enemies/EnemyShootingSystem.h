#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Random;
class Time;
} // namespace Engine

namespace Prairie {

class AudioService;
struct GameConfig;

// The shots of the distant enemies at the player's stop: every 4 to 7 seconds of active time a muzzle
// flash, the rifle's report from the muzzle, and one point of damage to the player.
class EnemyShootingSystem {
public:
    // The report is heard at full strength from this far away, and a stop's shooters stand nearer.
    static constexpr float WarningDistance = 40.0f;

    explicit EnemyShootingSystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameConfig& _gameConfig;
    AudioService& _audioService;
    Ecs::World& _world;
    Ecs::Filter& _filter;
    Ecs::Filter& _player;
    const Engine::Time& _time;
    Engine::Random& _random;
};

} // namespace Prairie
