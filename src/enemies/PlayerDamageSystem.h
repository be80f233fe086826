#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

class GameState;
class GameUI;

// Turns this frame's enemy shots into lost health, and ends the run when none is left.
class PlayerDamageSystem {
public:
    explicit PlayerDamageSystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameState& _gameState;
    GameUI& _gameUI;
    Ecs::Filter& _player;
    Ecs::Filter& _filter;
};

} // namespace Prairie
