#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

class GameState;

// A landed strike ends the run.
class MeleeEnemyAttackSystem {
public:
    explicit MeleeEnemyAttackSystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameState& _gameState;
    Ecs::Filter& _filter;
};

} // namespace Prairie
