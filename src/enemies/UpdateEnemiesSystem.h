#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

// Turns every living enemy to face the player, in three dimensions.
class UpdateEnemiesSystem {
public:
    explicit UpdateEnemiesSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::Filter& _filter;
    Ecs::Filter& _player;
};

} // namespace Prairie
