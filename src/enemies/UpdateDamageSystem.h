#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Time;
}

namespace Prairie {

// Counts down the lock that a hit on a downed enemy sets.
class UpdateDamageSystem {
public:
    explicit UpdateDamageSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::Filter& _filter;
    Ecs::World& _world;
    const Engine::Time& _time;
};

} // namespace Prairie
