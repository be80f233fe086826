#pragma once

#include "ecs/Array.h"
#include "ecs/Entity.h"
#include "ecs/EntityTable.h"
#include "ecs/Error.h"
#include "ecs/Filter.h"
#include "ecs/Pool.h"
#include "ecs/TypeId.h"
#include "ecs/TypeName.h"

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

// A function the compiler must treat as unknown at its call sites, so that it infers nothing from its
// body (such as that it never returns) and a caller can jump to it. Clang lacks that attribute: there
// the function is only kept out of line.
#if defined(__clang__)
#define PRAIRIE_ECS_OPAQUE gnu::noinline
#else
#define PRAIRIE_ECS_OPAQUE gnu::noipa
#endif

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
        if (!_entities.HasFree()) [[unlikely]]
            return CreateNewEntity();
        return EntityOf(_entities.AllocateFree());
    }
    // The entity's T, added value-initialised first if it has none. The reference stays valid until
    // the next add or removal of a T.
    template <class T> [[gnu::noinline]] T& GetOrAdd(Entity entity);
    template <class T> bool Has(Entity entity) const;
    // Removes the entity's T if it has one; an entity left with no component is destroyed.
    template <class T> [[gnu::noinline]] void Remove(Entity entity);
    // Removes T from every entity that has it, exactly as Remove would.
    template <class T> [[gnu::noinline]] void RemoveAll();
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
        bool operator<(const FilterKey& other) const {
            return std::tie(include, exclude) < std::tie(other.include, other.exclude);
        }
    };
    using Watch = PoolBase::Watch;

    // CreateEntity for a table with no free index: it grows, and every pool's and filter's table by entity
    // index grows with it, so that those tables always cover every index handed out.
    [[gnu::noinline]] Entity CreateNewEntity();
    void GrowIndexTables(uint32_t indices);
    template <class T> Pool<T>& PoolOf();
    template <class T> [[gnu::noinline]] void MakePool(int typeId);
    // The pool of T, or null while there is none; one bounds test and one load.
    template <class T> Pool<T>* FoundPool() const {
        const auto typeId = static_cast<uint32_t>(TypeIdIfGiven<T>());
        return typeId < _pools.Size() ? static_cast<Pool<T>*>(_pools[typeId]) : nullptr;
    }
    // FoundPool for the short paths of GetOrAdd and Remove: null also for a type without a type bit and
    // while some filter over the type asks the pools, so that those paths need not test for either.
    template <class T> Pool<T>* FoundPlainPool() const {
        const auto typeId = static_cast<uint32_t>(TypeIdIfGiven<T>());
        return typeId < std::size(_plainPools) ? static_cast<Pool<T>*>(_plainPools[typeId]) : nullptr;
    }
    Entity EntityOf(int32_t index) { return Entity(_ref, _entities.KeyOf(index)); }
    bool IsLive(Entity entity) const {
        // Shutdown frees every index, so no handle is current after it.
        return entity._world == _ref && _entities.IsCurrent(entity.Key());
    }
    void CheckOpen(std::string_view operation) const {
        if (_shutDown)
            ThrowShutDown(operation);
    }
    void CheckLive(Entity entity, std::string_view operation, std::string_view typeName = {}) const {
        if (!IsLive(entity))
            ThrowNotLive(entity, operation, typeName);
    }
    template <class T> void CheckLive(Entity entity, const char* operation) const {
        if (!IsLive(entity)) [[unlikely]]
            ThrowNotLiveWith<T>(entity, operation);
    }
    [[noreturn]] void ThrowShutDown(std::string_view operation) const;
    [[noreturn]] void ThrowNotLive(Entity entity, std::string_view operation,
                                   std::string_view typeName) const;
    // Out of line, so that the checks' callers hold no code to build the type's name.
    template <class T>
    [[noreturn, gnu::noinline, gnu::cold]] void ThrowNotLiveWith(Entity entity, const char* operation) const {
        ThrowNotLive(entity, operation, TypeName<T>());
    }

    // GetOrAdd's ways out of its short path: the first add of T, a stale handle or a pool that filters
    // ask (every case), and an add that grows the pool.
    template <class T> [[gnu::noinline]] T& GetOrAddSlowly(Entity entity);
    template <class T> [[gnu::noinline]] T& AddGrowing(Pool<T>& pool, Entity entity);
    // P is the pool's own type where the caller knows it, so that erasing is a direct call.
    template <class P> void OnAdded(P& pool, Entity entity);
    // Last: the entity's component is the pool's last, which is then dropped without reading its slot.
    template <bool Last = false, class P> void RemoveComponent(P& pool, Entity entity);
    template <bool Last, class P> [[gnu::noinline]] void RemoveAsked(P& pool, Entity entity);
    template <class T> [[gnu::noinline]] void RemoveSlowly(Entity entity);
    // Remove's error for a stale handle. Not declared as not returning, so that Remove can jump to it and
    // needs no stack frame of its own on the way.
    template <class T> [[PRAIRIE_ECS_OPAQUE, gnu::cold]] void RemoveNotLive(Entity entity) {
        ThrowNotLiveWith<T>(entity, "Remove");
    }
    // Remove's way out for a component that is not the pool's last, so that the short path keeps no
    // registers for moving the last one.
    template <class T> [[gnu::noinline]] void RemoveMoving(Pool<T>& pool, Entity entity);
    // Removes the component from the pool and the entity table, freeing an entity left with none; returns
    // the entity's type bits left. Plain: the pool is one of _plainPools, so its type has a bit.
    template <bool Last, bool Plain = false, class P> uint64_t ErasePart(P& pool, Entity entity);
    template <class P> void RemoveAllOf(P& pool);
    // Each watching filter that the entity's gaining (Added) or losing the pool's type takes it into or
    // out of hears of it; otherTypes are the bits of the entity's other types. Includers can only be
    // joined on an add and left on a removal, excluders the other way round.
    template <bool Added>
    static void Notify(const PoolBase& pool, uint64_t otherTypes, Filter::Member member) {
        NotifyThen<Added>(pool, otherTypes, member, [] { return static_cast<void*>(nullptr); });
    }
    // Notify, and returns what make() returns, a pointer. While the pool's first includer and excluder are
    // all it has and both can take the change at once, this is inline with no call out of line and make()
    // comes after them; every other case makes first and jumps out of line, so that this path, inline in
    // GetOrAdd and Remove, keeps few values.
    template <bool Added, class Make>
    static auto NotifyThen(const PoolBase& pool, uint64_t otherTypes, Filter::Member member, Make make) {
        using Result = decltype(make());
        const Watch* const includer = pool.FirstIncluder().begin;
        if (!TellsAtOnce<Added>(*includer, otherTypes, member)) [[unlikely]]
            return static_cast<Result>(NotifyWaitingFrom<Added>(pool, includer, otherTypes, member, make()));
        if (pool.HasMoreWatches()) [[unlikely]]
            return static_cast<Result>(NotifyMore<Added>(pool, otherTypes, member, make()));
        const Watch* const excluder = pool.FirstExcluder().begin;
        if (!TellsAtOnce<!Added>(*excluder, otherTypes, member)) [[unlikely]]
            return static_cast<Result>(NotifyWaitingFrom<Added>(pool, excluder, otherTypes, member, make()));
        return make();
    }
    // Joins (or leaves) the watch's filter if it matches these type bits; false, having changed nothing, if
    // the change has to wait.
    template <bool Joins>
    static bool TellsAtOnce(const Watch& watch, uint64_t otherTypes, Filter::Member member) {
        return !watch.Matches(otherTypes) ||
               (Joins ? watch.filter->TryJoin(member) : watch.filter->TryLeave(member));
    }
    // TellsAtOnce for each watch; returns the first that could not take its change, or null.
    template <bool Joins>
    static const Watch* TellAtOnce(PoolBase::Watches watches, uint64_t otherTypes, Filter::Member member) {
        for (const Watch* watch = watches.begin; watch != watches.end; ++watch)
            if (!TellsAtOnce<Joins>(*watch, otherTypes, member))
                return watch;
        return nullptr;
    }
    // Notify for a pool with more watches, after its first includer: at once up to the first change that
    // has to wait, and from that one on by NotifyWaitingFrom. Returns result.
    template <bool Added>
    [[gnu::noinline]] static void* NotifyMore(const PoolBase& pool, uint64_t otherTypes,
                                              Filter::Member member, void* result);
    // Notify from this watch on, in the order of PoolBase::Watches, holding back the changes that have to
    // wait; returns result.
    template <bool Added>
    [[gnu::noinline]] static void* NotifyWaitingFrom(const PoolBase& pool, const Watch* from,
                                                     uint64_t otherTypes, Filter::Member member,
                                                     void* result);
    // Joins (or leaves) the filter of each watch that matches these type bits, or holds the change back.
    template <bool Joins>
    static void TellEach(PoolBase::Watches watches, uint64_t otherTypes, Filter::Member member) {
        for (const Watch* watch = watches.begin; watch != watches.end; ++watch)
            if (watch->Matches(otherTypes))
                Joins ? watch->filter->Join(member) : watch->filter->Leave(member);
    }
    // The filters over types past the first 64 ask the pools: the includers before the component goes,
    // the excluders after.
    void OnAddedAsking(PoolBase& pool, Entity entity);
    void LeaveAskingIncluders(PoolBase& pool, Entity entity);
    void JoinAskingExcluders(PoolBase& pool, Entity entity);
    Filter& FindOrMakeFilter(std::vector<int> include, std::vector<int> exclude);

    EntityTable _entities;
    std::vector<std::unique_ptr<PoolBase>> _ownedPools; // in the order they were made
    Array<PoolBase*> _pools;                            // by type id, null for types with no pool here
    // _pools for the types with a type bit, but null for pools that filters ask (see FoundPlainPool); held in
    // the World itself, so that finding a pool is one load.
    PoolBase* _plainPools[PoolBase::TypesWithBits] = {};
    std::map<FilterKey, std::unique_ptr<Filter>> _filters;
    Array<Filter*> _filtersByLists; // by ListsIdOf of FilterFor's lists as spelled, null where not asked yet
    uint32_t _indexTableSize = 0;   // the length of every pool's and filter's table by entity index
    bool _shutDown = false;
    WorldRef _ref;
};

// Adding T can make the entity join filters that include T and leave filters that exclude it.
template <class P> inline void World::OnAdded(P& pool, Entity entity) {
    const uint64_t otherTypes = _entities.AddComponent(entity.Index(), pool.TypeBit());
    Notify<true>(pool, otherTypes, entity.Key());
    if (pool.HasAskingFilters()) [[unlikely]]
        OnAddedAsking(pool, entity);
}

// Filters hear of the removal after the entity table is up to date: type bits are all a watch reads, and
// no filter reads whether the index is in use.
template <bool Last, class P> inline void World::RemoveComponent(P& pool, Entity entity) {
    if (pool.HasAskingFilters()) [[unlikely]]
        return RemoveAsked<Last>(pool, entity);
    Notify<false>(pool, ErasePart<Last>(pool, entity), entity.Key());
}

template <bool Last, class P> void World::RemoveAsked(P& pool, Entity entity) {
    LeaveAskingIncluders(pool, entity);
    const uint64_t typeBitsLeft = ErasePart<Last>(pool, entity);
    JoinAskingExcluders(pool, entity);
    Notify<false>(pool, typeBitsLeft, entity.Key());
}

template <bool Last, bool Plain, class P> inline uint64_t World::ErasePart(P& pool, Entity entity) {
    if constexpr (Last)
        pool.EraseLast(entity.Index());
    else
        pool.Erase(entity.Index());
    const uint64_t left = Plain ? _entities.RemoveTypeBit(entity.Index(), pool.TypeBit())
                                : _entities.RemoveComponent(entity.Index(), pool.TypeBit());
    if (_entities.HasNone(entity.Index(), left))
        _entities.Free(entity.Index());
    return left;
}

// Takes the components from the back of the pool, so none has to be moved.
template <class P> void World::RemoveAllOf(P& pool) {
    // Filters never change the pool, so each removal takes exactly the last slot.
    if (pool.HasAskingFilters()) [[unlikely]] {
        for (int slot = pool.Count() - 1; slot >= 0; --slot)
            RemoveAsked<true>(pool, EntityOf(pool.IndexAt(slot)));
        return;
    }
    for (int slot = pool.Count() - 1; slot >= 0; --slot) {
        const Entity entity = EntityOf(pool.IndexAt(slot));
        Notify<false>(pool, ErasePart<true>(pool, entity), entity.Key());
    }
}

template <class T> inline Pool<T>& World::PoolOf() {
    Pool<T>* pool = FoundPool<T>();
    if (pool == nullptr) [[unlikely]] {
        MakePool<T>(TypeIdOf<T>());
        pool = FoundPool<T>();
    }
    return *pool;
}

template <class T> void World::MakePool(int typeId) {
    const auto at = static_cast<uint32_t>(typeId);
    _ownedPools.push_back(std::make_unique<Pool<T>>(typeId, TypeName<T>()));
    _ownedPools.back()->GrowIndexTable(_indexTableSize);
    _pools.GrowTo(at + 1, nullptr);
    _pools[at] = _ownedPools.back().get();
    if (_pools[at]->TypeBit() != 0)
        _plainPools[at] = _pools[at];
}

// The short path holds no call that returns: every rare case leaves it for a function of its own.
template <class T> T& World::GetOrAdd(Entity entity) {
    Pool<T>* const pool = FoundPlainPool<T>();
    if (pool == nullptr || !IsLive(entity)) [[unlikely]]
        return GetOrAddSlowly<T>(entity);
    if (pool->Has(entity.Index()))
        return pool->Get(entity.Index());
    if (!pool->HasRoom()) [[unlikely]]
        return AddGrowing(*pool, entity);
    if constexpr (std::is_nothrow_default_constructible_v<T>) {
        pool->ClaimInRoom(entity.Index());
        const uint64_t otherTypes = _entities.AddTypeBit(entity.Index(), pool->TypeBit());
        return *NotifyThen<true>(*pool, otherTypes, entity.Key(), [pool] { return &pool->MakeLast(); });
    } else {
        T& component = pool->AddInRoom(entity.Index());
        const uint64_t otherTypes = _entities.AddTypeBit(entity.Index(), pool->TypeBit());
        return *NotifyThen<true>(*pool, otherTypes, entity.Key(), [&component] { return &component; });
    }
}

template <class T> T& World::GetOrAddSlowly(Entity entity) {
    CheckLive<T>(entity, "GetOrAdd");
    Pool<T>& pool = PoolOf<T>();
    if (pool.Has(entity.Index()))
        return pool.Get(entity.Index());
    return AddGrowing(pool, entity);
}

template <class T> T& World::AddGrowing(Pool<T>& pool, Entity entity) {
    T& component = pool.Add(entity.Index());
    OnAdded(pool, entity);
    return component;
}

template <bool Added>
void* World::NotifyMore(const PoolBase& pool, uint64_t otherTypes, Filter::Member member, void* result) {
    const Watch* stopped = TellAtOnce<Added>(pool.MoreIncluders(), otherTypes, member);
    if (stopped == nullptr) {
        const Watch* const excluder = pool.FirstExcluder().begin;
        stopped = TellsAtOnce<!Added>(*excluder, otherTypes, member)
                      ? TellAtOnce<!Added>(pool.MoreExcluders(), otherTypes, member)
                      : excluder;
    }
    if (stopped != nullptr) [[unlikely]]
        return NotifyWaitingFrom<Added>(pool, stopped, otherTypes, member, result);
    return result;
}

// `from` is the first includer, one of the others, the first excluder or one of the others; std::less, as the
// first ones are not in the array of the others.
template <bool Added>
void* World::NotifyWaitingFrom(const PoolBase& pool, const Watch* from, uint64_t otherTypes,
                               Filter::Member member, void* result) {
    const PoolBase::Watches firstExcluder = pool.FirstExcluder();
    const PoolBase::Watches moreExcluders = pool.MoreExcluders();
    const std::less<const Watch*> before;
    if (from != firstExcluder.begin &&
        (before(from, moreExcluders.begin) || !before(from, moreExcluders.end))) {
        const PoolBase::Watches moreIncluders = pool.MoreIncluders();
        if (from == pool.FirstIncluder().begin) {
            TellEach<Added>(pool.FirstIncluder(), otherTypes, member);
            from = moreIncluders.begin;
        }
        TellEach<Added>({from, moreIncluders.end}, otherTypes, member);
        from = firstExcluder.begin;
    }
    if (from == firstExcluder.begin) {
        TellEach<!Added>(firstExcluder, otherTypes, member);
        from = moreExcluders.begin;
    }
    TellEach<!Added>({from, moreExcluders.end}, otherTypes, member);
    return result;
}

template <class T> bool World::Has(Entity entity) const {
    CheckLive<T>(entity, "Has");
    const PoolBase* pool = FoundPool<T>();
    return pool != nullptr && pool->Has(entity.Index());
}

template <class T> void World::Remove(Entity entity) {
    if (!IsLive(entity)) [[unlikely]]
        return RemoveNotLive<T>(entity);
    Pool<T>* const pool = FoundPlainPool<T>();
    if (pool == nullptr) [[unlikely]]
        return RemoveSlowly<T>(entity);
    if (!pool->Has(entity.Index()))
        return;
    if (!pool->HoldsLast(entity.Index()))
        return RemoveMoving(*pool, entity);
    Notify<false>(*pool, ErasePart<true, true>(*pool, entity), entity.Key());
}

template <class T> void World::RemoveMoving(Pool<T>& pool, Entity entity) {
    Notify<false>(pool, ErasePart<false, true>(pool, entity), entity.Key());
}

template <class T> void World::RemoveSlowly(Entity entity) {
    Pool<T>* const pool = FoundPool<T>();
    if (pool != nullptr && pool->Has(entity.Index()))
        RemoveComponent(*pool, entity);
}

template <class T> void World::RemoveAll() {
    CheckOpen("RemoveAll");
    if (Pool<T>* pool = FoundPool<T>())
        RemoveAllOf(*pool);
}

// A repeated call, as a system or bot makes every frame, is an array read.
template <class... Include, class... Excluded> Filter& World::FilterFor(Exclude<Excluded...>) {
    static_assert(sizeof...(Include) > 0, "a filter needs at least one include type");
    CheckOpen("FilterFor");
    const auto listsId = static_cast<uint32_t>(ListsIdOf<Exclude<Excluded...>, Include...>());
    if (listsId < _filtersByLists.Size() && _filtersByLists[listsId] != nullptr)
        return *_filtersByLists[listsId];
    (PoolOf<Include>(), ...);
    (PoolOf<Excluded>(), ...);
    Filter& filter = FindOrMakeFilter({TypeIdOf<Include>()...}, {TypeIdOf<Excluded>()...});
    _filtersByLists.GrowTo(listsId + 1, nullptr);
    _filtersByLists[listsId] = &filter;
    return filter;
}

} // namespace Ecs
