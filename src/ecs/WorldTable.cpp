#include "ecs/WorldTable.h"

#include <limits>
#include <vector>

namespace Ecs::WorldTable {

namespace {

struct Slot {
    World* world = nullptr;
    uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
};

// Never destroyed, so a World that outlives the other statics can still leave it.
Table& TheTable() {
    static Table* table = new Table();
    return *table;
}

} // namespace

Name Enter(World& world) {
    Table& table = TheTable();
    uint32_t slot;
    if (table.free.empty()) {
        slot = static_cast<uint32_t>(table.slots.size());
        table.slots.emplace_back();
    } else {
        slot = table.free.back();
        table.free.pop_back();
    }
    table.slots[slot].world = &world;
    return {slot, table.slots[slot].generation};
}

void Leave(Name name) {
    Table& table = TheTable();
    Slot& slot = table.slots[name.slot];
    slot.world = nullptr;
    // Generation 0 is never used, so a default WorldRef never names a World.
    slot.generation = slot.generation == std::numeric_limits<uint32_t>::max() ? 1 : slot.generation + 1;
    table.free.push_back(name.slot);
}

World* Find(uint32_t slot, uint32_t generation) {
    const Table& table = TheTable();
    if (slot >= table.slots.size() || table.slots[slot].generation != generation)
        return nullptr;
    return table.slots[slot].world;
}

} // namespace Ecs::WorldTable
