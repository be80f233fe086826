#include "ecs/EntityTable.h"

namespace Ecs {

// A free slot always has no components (Free and Clear leave it so); a new one starts in use. The free
// list keeps room for every index, so that freeing never grows it.
int32_t EntityTable::AllocateNew() {
    const auto index = static_cast<int32_t>(_slots.Size());
    Slot slot;
    slot.alive = true;
    _slots.PushBack(slot);
    _freeIndices.Reserve(_slots.Size());
    return index;
}

void EntityTable::Clear() {
    _freeIndices.Clear();
    for (uint32_t index = 0; index < _slots.Size(); ++index) {
        Slot& slot = _slots[index];
        if (slot.alive)
            slot = {0, NextGeneration(slot.generation), false, 0};
        _freeIndices.PushBackInRoom(static_cast<int32_t>(index));
    }
}

} // namespace Ecs
