#include "ecs/EntityTable.h"

#include <limits>

namespace Ecs {

int32_t EntityTable::Allocate() {
    int32_t index;
    if (_freeIndices.empty()) {
        index = static_cast<int32_t>(_slots.size());
        _slots.emplace_back();
    } else {
        index = _freeIndices.back();
        _freeIndices.pop_back();
    }
    _slots[index].alive = true;
    _slots[index].componentCount = 0;
    return index;
}

void EntityTable::Free(int32_t index) {
    Slot& slot = _slots[index];
    slot.alive = false;
    slot.componentCount = 0;
    // Generation 0 is never used, so a default handle can never name a live entity.
    slot.generation = slot.generation == std::numeric_limits<uint16_t>::max()
                          ? 1
                          : static_cast<uint16_t>(slot.generation + 1);
    _freeIndices.push_back(index);
}

void EntityTable::Clear() {
    _slots.clear();
    _freeIndices.clear();
}

} // namespace Ecs
