#pragma once

#include <cstdint>

namespace Ecs {

class World;

// Value handle of one entity: its index, the index's generation when the handle was made, and its World.
// A default handle names no entity.
class Entity {
public:
    Entity() = default;

    int32_t Index() const { return _index; }
    uint16_t Generation() const { return _generation; }
    World* Owner() const { return _world; }

    // True while the entity this handle was made for still exists.
    bool IsAlive() const;

    bool operator==(const Entity&) const = default;

private:
    friend class World;
    Entity(World* world, int32_t index, uint16_t generation)
        : _world(world), _index(index), _generation(generation) {}

    World* _world = nullptr;
    int32_t _index = 0;
    uint16_t _generation = 0;
};

} // namespace Ecs
