#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

struct GameConfig;

// An earned reward swaps the normal arms for the bonus arms and starts the bonus countdown.
class ActivateBonusSystem {
public:
    explicit ActivateBonusSystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameConfig& _gameConfig;
    Ecs::Filter& _events;
    Ecs::Filter& _player;
    Ecs::World& _world;
};

} // namespace Prairie
