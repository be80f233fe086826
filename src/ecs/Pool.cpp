#include "ecs/Pool.h"

namespace Ecs {

void PoolBase::GrowSlots(int32_t index) {
    _slotOf.resize(static_cast<std::size_t>(index) + 1, -1);
}

void PoolBase::ClearSlots() {
    _slotOf.clear();
    _indexAt.clear();
}

} // namespace Ecs
