#pragma once

#include "ecs/Array.h"

#include <cstdint>

namespace Ecs {

// The World's record of which indices are in use, their generations and which types each has.
// Freed indices are reused most recently freed first, so short-lived entities do not grow the table.
class EntityTable {
public:
    // Whether AllocateFree has an index to reuse; otherwise AllocateNew makes the table longer.
    bool HasFree() const { return !_freeIndices.Empty(); }
    // Returns the index of a new entity with no components; Free already moved its generation on.
    int32_t AllocateFree() {
        const int32_t index = _freeIndices.Back();
        _freeIndices.PopBack();
        return index;
    }
    // Returns a new index at the end of the table, for a new entity with no components.
    int32_t AllocateNew();
    // Frees the index and moves its generation on, so every handle made for it goes stale.
    void Free(int32_t index) {
        // The index has no components left (its type bits are already 0).
        Slot& slot = _slots[static_cast<uint32_t>(index)];
        slot.key = NextGeneration(slot.key);
        // AllocateNew keeps room for every index.
        _freeIndices.PushBackInRoom(index);
    }
    // Frees every index, so that no handle made before is current.
    void Clear();

    // The handle key (index in the low half, generation above) that a current handle of this index holds.
    // Free moves the generation on, and no handle is made for a free index, so the key alone tells a
    // current handle from a stale one. The index must be one this table handed out: the table never
    // shrinks, so every handle of its World names one.
    uint64_t KeyOf(int32_t index) const { return _slots[static_cast<uint32_t>(index)].key; }
    bool IsCurrent(uint64_t key) const {
        return KeyOf(static_cast<int32_t>(static_cast<uint32_t>(key))) == key;
    }
    // Whether the index belongs to an entity rather than to the free list; a search, for error messages.
    bool IsInUse(int32_t index) const;
    uint16_t GenerationOf(int32_t index) const { return static_cast<uint16_t>(KeyOf(index) >> 32); }
    // The bits (PoolBase::TypeBit) of the types the entity has, for the types that have one.
    uint64_t TypeBitsOf(int32_t index) const { return _slots[static_cast<uint32_t>(index)].typeBits; }
    // Records one more component, of the type with this bit (0 for a type without one); returns the
    // entity's type bits before: its other types.
    uint64_t AddComponent(int32_t index, uint64_t typeBit) {
        if (typeBit == 0) [[unlikely]]
            ++_bitlessCounts[static_cast<uint32_t>(index)];
        return AddTypeBit(index, typeBit);
    }
    // AddComponent for a type known to have a bit.
    uint64_t AddTypeBit(int32_t index, uint64_t typeBit) {
        Slot& slot = _slots[static_cast<uint32_t>(index)];
        const uint64_t others = slot.typeBits;
        slot.typeBits = others | typeBit;
        return others;
    }
    // Records one component fewer; returns the type bits left.
    uint64_t RemoveComponent(int32_t index, uint64_t typeBit) {
        if (typeBit == 0) [[unlikely]]
            --_bitlessCounts[static_cast<uint32_t>(index)];
        return RemoveTypeBit(index, typeBit);
    }
    // RemoveComponent for a type known to have a bit.
    uint64_t RemoveTypeBit(int32_t index, uint64_t typeBit) {
        Slot& slot = _slots[static_cast<uint32_t>(index)];
        slot.typeBits &= ~typeBit;
        return slot.typeBits;
    }
    // Whether the entity, left with these type bits, has no component at all.
    bool HasNone(int32_t index, uint64_t typeBitsLeft) const {
        return typeBitsLeft == 0 && _bitlessCounts[static_cast<uint32_t>(index)] == 0;
    }
    // Number of indices handed out so far, in use or free.
    int32_t Size() const { return static_cast<int32_t>(_slots.Size()); }

private:
    // The key with its generation moved on; generation 0 is never used, so a default handle can never
    // name a live entity.
    static uint64_t NextGeneration(uint64_t key) {
        const uint64_t next = key + (uint64_t{1} << 32);
        // Past the largest generation the carry reaches bit 48.
        if (next >> 48 != 0) [[unlikely]]
            return static_cast<uint32_t>(key) | uint64_t{1} << 32;
        return next;
    }

    struct Slot {
        uint64_t typeBits = 0;
        uint64_t key = 0;
    };

    Array<Slot> _slots;
    // Components of types past the first 64, which have no type bit, by entity index.
    Array<int> _bitlessCounts;
    Array<int32_t> _freeIndices;
};

} // namespace Ecs
