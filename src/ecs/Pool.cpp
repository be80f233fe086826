/*
 * Grows and resets the slot tables; Pool<T> moves or destroys the components themselves first.
 */
#include "ecs/Pool.h"

namespace Ecs {

void PoolBase::GrowIndices(uint32_t capacity) {
    auto grown = std::unique_ptr<int32_t[]>(new int32_t[capacity]);
    std::copy_n(_indexAt.get(), _count, grown.get());
    _indexAt = std::move(grown);
    _capacity = capacity;
}

void PoolBase::ClearSlots() {
    // The table keeps its length, so Has still answers for every index.
    _slotOf.Fill(-1);
    _count = 0;
}

} // namespace Ecs
