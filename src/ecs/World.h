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
    Entity CreateEntity() {
        CheckOpen("CreateEntity");
        return EntityOf(_entities.Allocate());
    }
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
    template <class T> [[gnu::noinline]] void MakePool(std::size_t typeId);
    template <class T> PoolBase* FindPool() const;
    Entity EntityOf(int32_t index) { return Entity(_ref, index, _entities.GenerationOf(index)); }
    bool IsLive(Entity entity) const {
        // Shutdown empties the entity table, so no handle is current after it.
        return entity._world == _ref && _entities.IsCurrent(entity.Index(), entity.Generation());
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

    // P is the pool's own type where the caller knows it, so that erasing is a direct call.
    template <class P> void OnAdded(P& pool, Entity entity);
    // Last: the entity's component is the pool's last, which is then dropped without reading its slot.
    template <bool Last = false, class P> void RemoveComponent(P& pool, Entity entity);
    template <class P> void RemoveAllOf(P& pool);
    static void Notify(const PoolBase& pool, uint64_t before, uint64_t after, Entity entity);
    // The filters over types past the first 64 ask the pools: the includers before the component goes,
    // the excluders after.
    void OnAddedAsking(PoolBase& pool, Entity entity);
    void LeaveAskingIncluders(PoolBase& pool, Entity entity);
    void JoinAskingExcluders(PoolBase& pool, Entity entity);
    Filter& FindOrMakeFilter(std::vector<int> include, std::vector<int> exclude);

    EntityTable _entities;
    std::vector<std::unique_ptr<PoolBase>> _pools; // by type id
    std::map<FilterKey, std::unique_ptr<Filter>> _filters;
    bool _shutDown = false;
    WorldRef _ref;
};

// Adding T can make the entity join filters that include T and leave filters that exclude it.
template <class P> inline void World::OnAdded(P& pool, Entity entity) {
    const uint64_t typeBits = _entities.AddComponent(entity.Index(), pool.TypeBit());
    Notify(pool, typeBits & ~pool.TypeBit(), typeBits, entity);
    if (pool.HasAskingFilters()) [[unlikely]]
        OnAddedAsking(pool, entity);
}

template <bool Last, class P> inline void World::RemoveComponent(P& pool, Entity entity) {
    const bool asking = pool.HasAskingFilters();
    if (asking) [[unlikely]]
        LeaveAskingIncluders(pool, entity);
    if constexpr (Last)
        pool.EraseLast(entity.Index());
    else
        pool.Erase(entity.Index());
    const EntityTable::Left left = _entities.RemoveComponent(entity.Index(), pool.TypeBit());
    Notify(pool, left.typeBits | pool.TypeBit(), left.typeBits, entity);
    if (asking) [[unlikely]]
        JoinAskingExcluders(pool, entity);
    if (left.componentCount == 0)
        _entities.Free(entity.Index());
}

// Each watching filter the change takes the entity into or out of hears of it. A watch names the type
// that changed in one of its lists, so the entity never matches it both before and after.
inline void World::Notify(const PoolBase& pool, uint64_t before, uint64_t after, Entity entity) {
    for (const PoolBase::Watch& watch : pool.Watches()) {
        if (watch.Matches(after))
            watch.filter->Join(entity);
        else if (watch.Matches(before))
            watch.filter->Leave(entity);
    }
}

// Takes the components from the back of the pool, so none has to be moved.
template <class P> void World::RemoveAllOf(P& pool) {
    // Filters never change the pool, so each removal takes exactly the last slot.
    for (int slot = pool.Count() - 1; slot >= 0; --slot)
        RemoveComponent<true>(pool, EntityOf(pool.IndexAt(slot)));
}

template <class T> inline Pool<T>& World::PoolOf() {
    const auto typeId = static_cast<std::size_t>(TypeIdOf<T>());
    if (typeId >= _pools.size() || !_pools[typeId]) [[unlikely]]
        MakePool<T>(typeId);
    return static_cast<Pool<T>&>(*_pools[typeId]);
}

template <class T> void World::MakePool(std::size_t typeId) {
    if (typeId >= _pools.size())
        _pools.resize(typeId + 1);
    _pools[typeId] = std::make_unique<Pool<T>>(static_cast<int>(typeId), TypeName<T>());
}

template <class T> PoolBase* World::FindPool() const {
    const auto typeId = static_cast<std::size_t>(TypeIdOf<T>());
    return typeId < _pools.size() ? _pools[typeId].get() : nullptr;
}

template <class T> T& World::GetOrAdd(Entity entity) {
    CheckLive<T>(entity, "GetOrAdd");
    Pool<T>& pool = PoolOf<T>();
    if (T* existing = pool.Find(entity.Index()))
        return *existing;
    T& component = pool.Add(entity.Index());
    OnAdded(pool, entity);
    return component;
}

template <class T> bool World::Has(Entity entity) const {
    CheckLive<T>(entity, "Has");
    const PoolBase* pool = FindPool<T>();
    return pool != nullptr && pool->Has(entity.Index());
}

template <class T> void World::Remove(Entity entity) {
    CheckLive<T>(entity, "Remove");
    PoolBase* pool = FindPool<T>();
    if (pool != nullptr && pool->Has(entity.Index()))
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
