#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Time;
}

namespace Prairie {

struct GameConfig;
class GameState;
class LevelData;

// Glides the player's body from stop to stop: moves and turns it to each stop's point, waits until
// every enemy there is dead, frees the stop's hostages and sets off for the next one; clearing the
// last stop completes the level.
class LevelProgressSystem {
public:
    static const int IsMovingParameterHash;
    static const int AttackTriggerHash;

    explicit LevelProgressSystem(Ecs::Inputs& inputs);
    void Run();

private:
    void ActivateWaypoint(int waypoint);

    Ecs::Filter& _player;
    GameState& _gameState;
    LevelData& _levelData;
    GameConfig& _gameConfig;
    Ecs::World& _world;
    const Engine::Time& _time;
    float _moveSpeed = 0.0f;
};

} // namespace Prairie
