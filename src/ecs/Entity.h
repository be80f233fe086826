#pragma once

#include <cstdint>
#include <cstring>

namespace Ecs {

class World;

// Names one World by a slot of the process's table of Worlds and the slot's generation, so the name
// outlives the World: once the World is destroyed the slot moves on and the name answers to nothing,
// even when a later World takes the same slot. A default WorldRef names no World.
// Aligned as one word, so that two are compared with one aligned load each.
class alignas(8) WorldRef {
public:
    WorldRef() = default;

    // The World while it exists and is not shut down; nullptr after.
    World* Get() const;
    bool IsNull() const { return _generation == 0; }

    bool operator==(const WorldRef& other) const { return Word() == other.Word(); }

private:
    friend class World;
    uint64_t Word() const {
        uint64_t word;
        std::memcpy(&word, this, sizeof word);
        return word;
    }
    WorldRef(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// Value handle of one entity: its index, the index's generation when the handle was made, and its World.
// A default handle names no entity.
class Entity {
public:
    Entity() = default;

    int32_t Index() const { return static_cast<int32_t>(static_cast<uint32_t>(_key)); }
    uint16_t Generation() const { return static_cast<uint16_t>(_key >> 32); }
    // The World this handle was made by, or nullptr once that World is shut down or destroyed.
    World* Owner() const { return _world.Get(); }
    WorldRef OwnerRef() const { return _world; }

    // True while the entity this handle was made for still exists; false once its World is shut down
    // or destroyed.
    bool IsAlive() const;

    bool operator==(const Entity&) const = default;

private:
    friend class World;
    friend class Filter;
    Entity(WorldRef world, int32_t index, uint16_t generation)
        : _world(world), _key(static_cast<uint32_t>(index) | uint64_t{generation} << 32) {}
    Entity(WorldRef world, uint64_t key) : _world(world), _key(key) {}
    // The index and generation as one word, which is how filters keep their members.
    uint64_t Key() const { return _key; }

    WorldRef _world;
    // The index in the low half and the generation above it: the handle is two whole words, copied and
    // passed as two, and a filter's member is the second word as it stands.
    uint64_t _key = 0;
};

} // namespace Ecs
