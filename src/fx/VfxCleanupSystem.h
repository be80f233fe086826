#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

// Removes every effect whose particles have all died out.
class VfxCleanupSystem {
public:
    explicit VfxCleanupSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::World& _world;
    Ecs::Filter& _filter;
};

} // namespace Prairie
