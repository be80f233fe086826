#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

// Every explosive with a hit on it goes off: it becomes an Explosion and its prop goes.
class DetonateExplosivesSystem {
public:
    explicit DetonateExplosivesSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::World& _world;
    Ecs::Filter& _filter;
};

} // namespace Prairie
