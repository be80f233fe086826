#pragma once

#include <cstdint>

namespace Ecs {

class World;

// The process's table of Worlds that WorldRef names. Worlds are made, used and destroyed on one thread,
// as the rest of the ECS is.
namespace WorldTable {

struct Name {
    uint32_t slot;
    uint32_t generation;
};

// A slot for the new World, reusing a free one first.
Name Enter(World& world);
// Frees the slot and moves its generation on, so every name given for it answers to nothing.
void Leave(Name name);
// The World of that name, or nullptr if it has left.
World* Find(uint32_t slot, uint32_t generation);

} // namespace WorldTable

} // namespace Ecs
