#include "ecs/EntityTable.h"

namespace Ecs {

// A free slot always has no components (Free and Clear leave it so); a new one starts in use.
int32_t EntityTable::AllocateNew() {
    const auto index = static_cast<int32_t>(_slots.size());
    _slots.emplace_back().alive = true;
    return index;
}

void EntityTable::Clear() {
    _slots.clear();
    _freeIndices.clear();
}

} // namespace Ecs
