#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace Ecs {

// The World's record of which indices are in use, their generations and how many components each holds.
// Freed indices are reused most recently freed first, so short-lived entities do not grow the table.
class EntityTable {
public:
    // Returns the index of a new entity with no components.
    int32_t Allocate() {
        if (_freeIndices.empty())
            return AllocateNew();
        const int32_t index = _freeIndices.back();
        _freeIndices.pop_back();
        _slots[static_cast<std::size_t>(index)].alive = true;
        return index;
    }
    // Frees the index and moves its generation on, so every handle made for it goes stale.
    void Free(int32_t index) {
        Slot& slot = _slots[static_cast<std::size_t>(index)];
        slot.alive = false;
        slot.componentCount = 0;
        slot.typeBits = 0;
        // Generation 0 is never used, so a default handle can never name a live entity.
        slot.generation = slot.generation == std::numeric_limits<uint16_t>::max()
                              ? 1
                              : static_cast<uint16_t>(slot.generation + 1);
        _freeIndices.push_back(index);
    }
    void Clear();

    bool IsCurrent(int32_t index, uint16_t generation) const {
        return static_cast<uint32_t>(index) < _slots.size() &&
               _slots[static_cast<std::size_t>(index)].alive &&
               _slots[static_cast<std::size_t>(index)].generation == generation;
    }
    bool IsInUse(int32_t index) const { return _slots[index].alive; }
    uint16_t GenerationOf(int32_t index) const { return _slots[index].generation; }
    int ComponentCount(int32_t index) const { return _slots[index].componentCount; }
    // The bits (PoolBase::TypeBit) of the types the entity has, for the types that have one.
    uint64_t TypeBitsOf(int32_t index) const { return _slots[static_cast<std::size_t>(index)].typeBits; }
    // Returns the entity's type bits with the new one.
    uint64_t AddComponent(int32_t index, uint64_t typeBit) {
        Slot& slot = _slots[static_cast<std::size_t>(index)];
        ++slot.componentCount;
        slot.typeBits |= typeBit;
        return slot.typeBits;
    }
    struct Left {
        uint64_t typeBits;
        int componentCount;
    };
    // Returns what the entity has left.
    Left RemoveComponent(int32_t index, uint64_t typeBit) {
        Slot& slot = _slots[static_cast<std::size_t>(index)];
        slot.typeBits &= ~typeBit;
        return {slot.typeBits, --slot.componentCount};
    }
    // Number of indices handed out so far, in use or free.
    int32_t Size() const { return static_cast<int32_t>(_slots.size()); }

private:
    int32_t AllocateNew();

    struct Slot {
        uint64_t typeBits = 0;
        uint16_t generation = 1;
        bool alive = false;
        int componentCount = 0;
    };

    std::vector<Slot> _slots;
    std::vector<int32_t> _freeIndices;
};

} // namespace Ecs
