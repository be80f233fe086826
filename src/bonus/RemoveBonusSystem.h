#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Time;
}

namespace Prairie {

// Counts the bonus down and brings the normal arms back when it has run out.
class RemoveBonusSystem {
public:
    explicit RemoveBonusSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::Filter& _filter;
    const Engine::Time& _time;
};

} // namespace Prairie
