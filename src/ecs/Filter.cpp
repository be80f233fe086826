#include "ecs/Filter.h"

#include "ecs/Error.h"

#include <string>

namespace Ecs {

Filter::Filter(const EntityTable& entities, std::vector<PoolBase*> include, std::vector<PoolBase*> exclude)
    : _entityTable(entities), _include(std::move(include)), _exclude(std::move(exclude)) {}

bool Filter::Matches(int32_t index) const {
    for (const PoolBase* pool : _include)
        if (!pool->Has(index))
            return false;
    for (const PoolBase* pool : _exclude)
        if (pool->Has(index))
            return false;
    return true;
}

bool Filter::MatchesWithout(int32_t index, const PoolBase& absent) const {
    for (const PoolBase* pool : _include)
        if (pool == &absent || !pool->Has(index))
            return false;
    for (const PoolBase* pool : _exclude)
        if (pool != &absent && pool->Has(index))
            return false;
    return true;
}

// A held-back change may mean that the entity at this position was destroyed or lost the component.
void* Filter::CheckedComponentAt(int position, PoolBase* pool, std::string (*typeName)()) const {
    if (pool == nullptr)
        throw Error("Ecs::Filter::ComponentAt<" + typeName() + ">: not an include type of this filter");
    CheckPosition(position);
    const Entity entity = _entities[static_cast<std::size_t>(position)];
    void* component =
        _entityTable.IsCurrent(entity.Index(), entity.Generation()) ? pool->Address(entity.Index()) : nullptr;
    if (component == nullptr)
        ThrowComponentGone(entity, *pool);
    return component;
}

void Filter::Join(Entity entity) {
    if (_walkDepth > 0)
        _pending.push_back({entity, true});
    else
        Insert(entity);
}

void Filter::Leave(Entity entity) {
    if (_walkDepth > 0)
        _pending.push_back({entity, false});
    else
        Erase(entity);
}

void Filter::Insert(Entity entity) {
    const int32_t index = entity.Index();
    if (index >= static_cast<int32_t>(_positionOf.size()))
        _positionOf.resize(static_cast<std::size_t>(index) + 1, -1);
    _positionOf[index] = static_cast<int>(_entities.size());
    _entities.push_back(entity);
}

// Moves the last entity into the leaving one's position, so the positions stay dense.
void Filter::Erase(Entity entity) {
    const int position = _positionOf[entity.Index()];
    const Entity last = _entities.back();
    _entities[static_cast<std::size_t>(position)] = last;
    _positionOf[last.Index()] = position;
    _entities.pop_back();
    _positionOf[entity.Index()] = -1;
}

// The outermost walk has ended: replay what it held back, in order.
void Filter::ApplyPending() {
    for (const Change& change : _pending) {
        if (change.joins)
            Insert(change.entity);
        else
            Erase(change.entity);
    }
    _pending.clear();
}

void Filter::Close() {
    _closed = true;
    _entities.clear();
    _positionOf.clear();
    _pending.clear();
}

void Filter::ThrowClosed() const {
    throw Error("Ecs::Filter: its World has been shut down");
}

void Filter::ThrowPosition(int position) const {
    CheckOpen();
    throw Error("Ecs::Filter: position " + std::to_string(position) + " asked for, but the filter holds " +
                std::to_string(_entities.size()) + " entities");
}

void Filter::ThrowComponentGone(Entity entity, const PoolBase& pool) const {
    const bool destroyed = !_entityTable.IsCurrent(entity.Index(), entity.Generation());
    throw Error("Ecs::Filter::ComponentAt<" + pool.TypeName() + ">: entity " +
                std::to_string(entity.Index()) + " generation " + std::to_string(entity.Generation()) +
                (destroyed ? " was destroyed" : " lost this component") + " during the walk in progress");
}

} // namespace Ecs
