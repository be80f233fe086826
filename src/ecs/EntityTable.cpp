#include "ecs/EntityTable.h"

#include <algorithm>

namespace Ecs {

// A free slot always has no components (Free and Clear leave it so); a new one starts in use. The free
// list keeps room for every index, so that freeing never grows it.
int32_t EntityTable::AllocateNew() {
    const auto index = static_cast<int32_t>(_slots.Size());
    _slots.PushBack({0, static_cast<uint32_t>(index) | uint64_t{1} << 32});
    _bitlessCounts.PushBack(0);
    _freeIndices.Reserve(_slots.Size());
    return index;
}

bool EntityTable::IsInUse(int32_t index) const {
    const int32_t* free = _freeIndices.Data();
    return std::find(free, free + _freeIndices.Size(), index) == free + _freeIndices.Size();
}

// Every generation moves on, the free indices' too: a stale handle stays stale.
void EntityTable::Clear() {
    _freeIndices.Clear();
    for (uint32_t index = 0; index < _slots.Size(); ++index) {
        _slots[index] = {0, NextGeneration(_slots[index].key)};
        _bitlessCounts[index] = 0;
        _freeIndices.PushBackInRoom(static_cast<int32_t>(index));
    }
}

} // namespace Ecs
