#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

// Plays the rescue of the hostages freed this frame: the cheer, and the smile in place of the tear.
class HostageRescueSystem {
public:
    static const int RescueTriggerHash;

    explicit HostageRescueSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::Filter& _filter;
};

} // namespace Prairie
