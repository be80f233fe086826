#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

struct GameConfig;
class GameState;
class RewardedAdBtn;

// Turns enemies whose health is gone, or whose body left the height band, into corpses, and charges
// the bonus button with each kill.
class EnemyKillSystem {
public:
    static constexpr float LowestHipHeight = -10.0f;
    static constexpr float HighestHipHeight = 50.0f;

    explicit EnemyKillSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::World& _world;
    Ecs::Filter& _filter;
    GameConfig& _gameConfig;
    GameState& _gameState;
    RewardedAdBtn& _rewardedAdBtn;
};

} // namespace Prairie
