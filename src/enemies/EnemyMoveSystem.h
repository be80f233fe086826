#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Time;
}

namespace Prairie {

struct GameConfig;

// Walks the walkers of the player's stop straight at the player and starts their strike within reach.
class EnemyMoveSystem {
public:
    static const int AttackTriggerHash;
    static constexpr float StrikeDistance = 2.0f;

    explicit EnemyMoveSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::Filter& _filter;
    Ecs::Filter& _player;
    GameConfig& _gameConfig;
    const Engine::Time& _time;
};

} // namespace Prairie
