#pragma once

#include "ecs/Array.h"

#include <cstdint>

namespace Ecs {

// The World's record of which indices are in use, their generations and how many components each holds.
// Freed indices are reused most recently freed first, so short-lived entities do not grow the table.
class EntityTable {
public:
    // Whether AllocateFree has an index to reuse; otherwise AllocateNew makes the table longer.
    bool HasFree() const { return !_freeIndices.Empty(); }
    // Returns the index of a new entity with no components.
    int32_t AllocateFree() {
        const int32_t index = _freeIndices.Back();
        _freeIndices.PopBack();
        _slots[static_cast<uint32_t>(index)].alive = true;
        return index;
    }
    // Returns a new index at the end of the table, for a new entity with no components.
    int32_t AllocateNew();
    // Frees the index and moves its generation on, so every handle made for it goes stale.
    void Free(int32_t index) {
        // The index has no components left (its count and type bits are already 0).
        Slot& slot = _slots[static_cast<uint32_t>(index)];
        slot.alive = false;
        slot.generation = NextGeneration(slot.generation);
        // AllocateNew keeps room for every index.
        _freeIndices.PushBackInRoom(index);
    }
    // Frees every index, so that no handle made before is current.
    void Clear();

    // Free moves the generation on, and no handle is made for a free index, so the generation alone tells
    // a current handle from a stale one. The index must be one this table handed out: the table never
    // shrinks, so every handle of its World names one.
    bool IsCurrent(int32_t index, uint16_t generation) const {
        return _slots[static_cast<uint32_t>(index)].generation == generation;
    }
    bool IsInUse(int32_t index) const { return _slots[static_cast<uint32_t>(index)].alive; }
    uint16_t GenerationOf(int32_t index) const { return _slots[static_cast<uint32_t>(index)].generation; }
    int ComponentCount(int32_t index) const { return _slots[static_cast<uint32_t>(index)].componentCount; }
    // The bits (PoolBase::TypeBit) of the types the entity has, for the types that have one.
    uint64_t TypeBitsOf(int32_t index) const { return _slots[static_cast<uint32_t>(index)].typeBits; }
    // Returns the entity's type bits before the new one: its other types.
    uint64_t AddComponent(int32_t index, uint64_t typeBit) {
        Slot& slot = _slots[static_cast<uint32_t>(index)];
        ++slot.componentCount;
        const uint64_t others = slot.typeBits;
        slot.typeBits = others | typeBit;
        return others;
    }
    struct Left {
        uint64_t typeBits;
        int componentCount;
    };
    // Returns what the entity has left.
    Left RemoveComponent(int32_t index, uint64_t typeBit) {
        Slot& slot = _slots[static_cast<uint32_t>(index)];
        slot.typeBits &= ~typeBit;
        return {slot.typeBits, --slot.componentCount};
    }
    // Number of indices handed out so far, in use or free.
    int32_t Size() const { return static_cast<int32_t>(_slots.Size()); }

private:
    // Generation 0 is never used, so a default handle can never name a live entity.
    static uint16_t NextGeneration(uint16_t generation) {
        const auto next = static_cast<uint16_t>(generation + 1);
        return next == 0 ? 1 : next;
    }

    struct Slot {
        uint64_t typeBits = 0;
        uint16_t generation = 1;
        bool alive = false;
        int componentCount = 0;
    };

    Array<Slot> _slots;
    Array<int32_t> _freeIndices;
};

} // namespace Ecs
