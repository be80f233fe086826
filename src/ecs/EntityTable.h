#pragma once

#include <cstdint>
#include <vector>

namespace Ecs {

// The World's record of which indices are in use, their generations and how many components each holds.
// Freed indices are reused most recently freed first, so short-lived entities do not grow the table.
class EntityTable {
public:
    // Returns the index of a new entity with no components.
    int32_t Allocate();
    // Frees the index and moves its generation on, so every handle made for it goes stale.
    void Free(int32_t index);
    void Clear();

    bool IsCurrent(int32_t index, uint16_t generation) const {
        return index >= 0 && index < static_cast<int32_t>(_slots.size()) && _slots[index].alive &&
               _slots[index].generation == generation;
    }
    bool IsInUse(int32_t index) const { return _slots[index].alive; }
    uint16_t GenerationOf(int32_t index) const { return _slots[index].generation; }
    int ComponentCount(int32_t index) const { return _slots[index].componentCount; }
    void AddComponent(int32_t index) { ++_slots[index].componentCount; }
    // Returns the number of components left.
    int RemoveComponent(int32_t index) { return --_slots[index].componentCount; }
    // Number of indices handed out so far, in use or free.
    int32_t Size() const { return static_cast<int32_t>(_slots.size()); }

private:
    struct Slot {
        uint16_t generation = 1;
        bool alive = false;
        int componentCount = 0;
    };

    std::vector<Slot> _slots;
    std::vector<int32_t> _freeIndices;
};

} // namespace Ecs
