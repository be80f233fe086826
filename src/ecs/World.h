#pragma once

#include "ecs/Entity.h"
#include "ecs/EntityTable.h"
#include "ecs/Error.h"
#include "ecs/Filter.h"
#include "ecs/Pool.h"
#include "ecs/TypeId.h"
#include "ecs/TypeName.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace Ecs {

// Owns the entities of one run, their components (one pool per type) and the filters over them.
// Every operation on an Entity checks the handle first; after Shutdown every operation is an error.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A new entity with no components; give it one in the same step.
    Entity CreateEntity();
    // The entity's T, added value-initialised first if it has none. The reference stays valid until
    // the next add or removal of a T.
    template <class T> T& GetOrAdd(Entity entity);
    template <class T> bool Has(Entity entity) const;
    // Removes the entity's T if it has one; an entity left with no component is destroyed.
    template <class T> void Remove(Entity entity);
    // Removes T from every entity that has it, exactly as Remove would.
    template <class T> void RemoveAll();
    void Destroy(Entity entity);
    bool IsAlive(Entity entity) const;

    // The one filter of this World for these lists, made and filled with the matching entities on
    // first request: FilterFor<Enemy, Shooting>(Exclude<Ragdoll>()).
    template <class... Include, class... Excluded> Filter& FilterFor(Exclude<Excluded...> = {});

    // Destroys every entity and closes the World and its filters.
    void Shutdown();
    bool IsShutDown() const { return _shutDown; }
    // This World's name, which stops answering once the World is shut down or destroyed.
    WorldRef Ref() const { return _ref; }

private:
    struct FilterKey {
        std::vector<int> include;
        std::vector<int> exclude;
        auto operator<=>(const FilterKey&) const = default;
    };

    template <class T> Pool<T>& PoolOf();
    template <class T> PoolBase* FindPool() const;
    Entity EntityOf(int32_t index) { return Entity(_ref, index, _entities.GenerationOf(index)); }
    bool IsLive(Entity entity) const {
        return !_shutDown && entity._world == _ref && _entities.IsCurrent(entity._index, entity._generation);
    }
    void CheckOpen(std::string_view operation) const {
        if (_shutDown)
            ThrowShutDown(operation);
    }
    void CheckLive(Entity entity, std::string_view operation, std::string_view typeName = {}) const {
        if (!IsLive(entity))
            ThrowNotLive(entity, operation, typeName);
    }
    template <class T> void CheckLive(Entity entity, std::string_view operation) const {
        if (!IsLive(entity))
            ThrowNotLive(entity, operation, TypeName<T>());
    }
    [[noreturn]] void ThrowShutDown(std::string_view operation) const;
    [[noreturn]] void ThrowNotLive(Entity entity, std::string_view operation,
                                   std::string_view typeName) const;

    void OnAdded(PoolBase& pool, Entity entity);
    // P is the pool's own type where the caller knows it, so that erasing is a direct call.
    template <class P> void RemoveComponent(P& pool, Entity entity);
    template <class P> void RemoveAllOf(P& pool);
    Filter& FindOrMakeFilter(std::vector<int> include, std::vector<int> exclude);

    EntityTable _entities;
    std::vector<std::unique_ptr<PoolBase>> _pools; // by type id
    std::map<FilterKey, std::unique_ptr<Filter>> _filters;
    bool _shutDown = false;
    WorldRef _ref;
};

// Adding T can make the entity join filters that include T and leave filters that exclude it.
inline void World::OnAdded(PoolBase& pool, Entity entity) {
    _entities.AddComponent(entity._index, pool.TypeBit());
    for (Filter* filter : pool.ExcludedBy())
        if (filter->MatchesWithout(entity._index, pool))
            filter->Leave(entity);
    for (Filter* filter : pool.IncludedBy())
        if (filter->Matches(entity._index))
            filter->Join(entity);
}

template <class P> void World::RemoveComponent(P& pool, Entity entity) {
    for (Filter* filter : pool.IncludedBy())
        if (filter->Matches(entity._index))
            filter->Leave(entity);
    pool.Erase(entity._index);
    const int left = _entities.RemoveComponent(entity._index, pool.TypeBit());
    for (Filter* filter : pool.ExcludedBy())
        if (filter->Matches(entity._index))
            filter->Join(entity);
    if (left == 0)
        _entities.Free(entity._index);
}

// Takes the components from the back of the pool, so none has to be moved.
template <class P> void World::RemoveAllOf(P& pool) {
    while (pool.Count() > 0)
        RemoveComponent(pool, EntityOf(pool.IndexAt(pool.Count() - 1)));
}

template <class T> Pool<T>& World::PoolOf() {
    const auto typeId = static_cast<std::size_t>(TypeIdOf<T>());
    if (typeId >= _pools.size())
        _pools.resize(typeId + 1);
    if (!_pools[typeId])
        _pools[typeId] = std::make_unique<Pool<T>>(static_cast<int>(typeId), TypeName<T>());
    return static_cast<Pool<T>&>(*_pools[typeId]);
}

template <class T> PoolBase* World::FindPool() const {
    const auto typeId = static_cast<std::size_t>(TypeIdOf<T>());
    return typeId < _pools.size() ? _pools[typeId].get() : nullptr;
}

template <class T> T& World::GetOrAdd(Entity entity) {
    CheckLive<T>(entity, "GetOrAdd");
    Pool<T>& pool = PoolOf<T>();
    if (T* existing = pool.Find(entity._index))
        return *existing;
    T& component = pool.Add(entity._index);
    OnAdded(pool, entity);
    return component;
}

template <class T> bool World::Has(Entity entity) const {
    CheckLive<T>(entity, "Has");
    const PoolBase* pool = FindPool<T>();
    return pool != nullptr && pool->Has(entity._index);
}

template <class T> void World::Remove(Entity entity) {
    CheckLive<T>(entity, "Remove");
    PoolBase* pool = FindPool<T>();
    if (pool != nullptr && pool->Has(entity._index))
        RemoveComponent(static_cast<Pool<T>&>(*pool), entity);
}

template <class T> void World::RemoveAll() {
    CheckOpen("RemoveAll");
    if (PoolBase* pool = FindPool<T>())
        RemoveAllOf(static_cast<Pool<T>&>(*pool));
}

template <class... Include, class... Excluded> Filter& World::FilterFor(Exclude<Excluded...>) {
    static_assert(sizeof...(Include) > 0, "a filter needs at least one include type");
    CheckOpen("FilterFor");
    (PoolOf<Include>(), ...);
    (PoolOf<Excluded>(), ...);
    return FindOrMakeFilter({TypeIdOf<Include>()...}, {TypeIdOf<Excluded>()...});
}

} // namespace Ecs
