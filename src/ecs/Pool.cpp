#include "ecs/Pool.h"

namespace Ecs {

int PoolBase::AppendSlot(int32_t index) {
    if (index >= static_cast<int32_t>(_slotOf.size()))
        _slotOf.resize(static_cast<std::size_t>(index) + 1, -1);
    const int slot = Count();
    _slotOf[index] = slot;
    _indexAt.push_back(index);
    return slot;
}

std::pair<int, int> PoolBase::ReleaseSlot(int32_t index) {
    const int freed = _slotOf[index];
    const int last = Count() - 1;
    const int32_t movedIndex = _indexAt[last];
    _indexAt[freed] = movedIndex;
    _slotOf[movedIndex] = freed;
    _indexAt.pop_back();
    _slotOf[index] = -1;
    return {freed, last};
}

void PoolBase::ClearSlots() {
    _slotOf.clear();
    _indexAt.clear();
}

} // namespace Ecs
