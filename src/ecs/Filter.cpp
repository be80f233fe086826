/*
 * Keeps a filter's dense member list steady while it is being walked. Joins and leaves that arrive
 * during a walk are queued by HoldBack, which also shuts the inline shortcuts of ComponentAt, so
 * reads go through CheckedComponentAt until ApplyPending replays the queue after the outermost
 * walk and reopens them. Close empties the filter for good, and reading a component from it then
 * ends in an error.
 */
#include "ecs/Filter.h"

#include "ecs/Error.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Ecs {

Filter::Filter(WorldRef world, const EntityTable& entities, std::vector<PoolBase*> include,
               std::vector<PoolBase*> exclude)
    : _world(world), _entityTable(entities), _include(std::move(include)), _exclude(std::move(exclude)) {
    _slotsKey = InPoolOrder() ? _include.front()->TypeKey() : nullptr;
    SetColumns(true);
    _byTypeBits = true;
    for (const PoolBase* pool : _include) {
        _includeBits |= pool->TypeBit();
        // One type without a bit (id 64 or above) makes the whole filter ask the pools, since the
        // masks would miss it.
        _byTypeBits = _byTypeBits && pool->TypeBit() != 0;
    }
    for (const PoolBase* pool : _exclude) {
        _excludeBits |= pool->TypeBit();
        _byTypeBits = _byTypeBits && pool->TypeBit() != 0;
    }
}

PoolBase* Filter::IncludePool(const void* typeKey) const {
    for (PoolBase* pool : _include)
        if (pool->TypeKey() == typeKey)
            return pool;
    return nullptr;
}

void* Filter::CheckedComponentAt(int position, const void* typeKey) const noexcept {
    PoolBase* pool = IncludePool(typeKey);
    // The cast turns a negative position into a huge one, -1 into 4294967295, so one comparison
    // covers both ends.
    if (pool == nullptr || static_cast<uint32_t>(position) >= _entities.Size())
        return nullptr;
    const Member member = _entities[static_cast<uint32_t>(position)];
    return _entityTable.IsCurrent(member) ? pool->Address(IndexOf(member)) : nullptr;
}

void Filter::SetColumns(bool open) {
    for (std::size_t i = 0; i < std::size(_columns); ++i)
        _columns[i] = open && i < _include.size() ? Column{_include[i]->TypeKey(), _include[i]} : Column{};
}

void Filter::HoldBack(Member member, bool joins) {
    _pending.push_back({member, joins});
    _slotsKey = nullptr;
    SetColumns(false);
}

// The outermost walk has ended: replay what it held back, in order.
void Filter::ApplyPending() {
    // An entity that left and rejoined must be erased before it is inserted, or it would be listed
    // twice.
    for (const Change& change : _pending) {
        if (change.joins)
            Insert(change.member);
        else
            Erase(change.member);
    }
    _pending.clear();
    // The same swap-with-last removals in the same order bring the positions back in line with the
    // pool's slots.
    _slotsKey = InPoolOrder() ? _include.front()->TypeKey() : nullptr;
    SetColumns(true);
}

void Filter::Close() {
    _closed = true;
    _joinRoom = 0;
    _slotsKey = nullptr;
    SetColumns(false);
    _entities.Clear();
    // A walk still open then finds nothing to replay when it ends.
    _pending.clear();
}

void Filter::ThrowClosed() const {
    throw Error("Ecs::Filter: its World has been shut down");
}

void Filter::ThrowPosition(int position) const {
    CheckOpen();
    throw Error("Ecs::Filter: position " + std::to_string(position) + " asked for, but the filter holds " +
                std::to_string(_entities.Size()) + " entities");
}

void Filter::ThrowNotIncluded(std::string (*typeName)()) {
    throw Error("Ecs::Filter::ComponentAt<" + typeName() + ">: not an include type of this filter");
}

// A held-back change may mean that the entity at this position was destroyed or lost the component.
void Filter::ThrowComponentAt(int position, const void* typeKey, std::string (*typeName)()) const {
    const PoolBase* pool = IncludePool(typeKey);
    if (pool == nullptr)
        ThrowNotIncluded(typeName);
    // Past this check, only a destroyed entity or a lost component remains as the cause.
    CheckPosition(position);
    const Entity entity = EntityAt(position);
    const bool destroyed = !_entityTable.IsCurrent(MemberOf(entity));
    throw Error("Ecs::Filter::ComponentAt<" + pool->TypeName() + ">: entity " +
                std::to_string(entity.Index()) + " generation " + std::to_string(entity.Generation()) +
                (destroyed ? " was destroyed" : " lost this component") + " during the walk in progress");
}

} // namespace Ecs
