/*
 * Does World's less frequent work: naming the World in WorldTable, destroying entities, growing
 * the tables by entity index, building filters and wording errors. A change to an entity passes
 * through the pool, the entity table and the filters. Filters that work by type bits hear of it
 * through watches, while the others ask the pools whether an entity matches, so for them the order
 * around the pool change matters.
 */
#include "ecs/World.h"

#include "ecs/WorldTable.h"

#include <algorithm>
#include <string>

namespace Ecs {

// A World leaves the table only in its destructor, so one that is shut down but still exists has
// to be turned away here.
World* WorldRef::Get() const {
    World* world = WorldTable::Find(_slot, _generation);
    return world != nullptr && !world->IsShutDown() ? world : nullptr;
}

World::World() {
    const WorldTable::Name name = WorldTable::Enter(*this);
    _ref = WorldRef(name.slot, name.generation);
}

World::~World() {
    WorldTable::Leave({_ref._slot, _ref._generation});
}

void World::Destroy(Entity entity) {
    CheckLive(entity, "Destroy");
    // Each removal updates the filters of its type; the last one frees the index.
    for (uint32_t typeId = 0; typeId < _pools.Size(); ++typeId) {
        // Stops once the components are gone: an entity with types 2 and 5 loses its last one at
        // 5, and the loop ends at 6 without looking at further pools.
        if (_entities.HasNone(entity.Index(), _entities.TypeBitsOf(entity.Index())))
            break;
        if (PoolBase* pool = _pools[typeId]; pool != nullptr && pool->Has(entity.Index()))
            RemoveComponent(*pool, entity);
    }
    // Still live only if it never had a component, since otherwise the last removal has freed the
    // index; freeing unconditionally would do so twice.
    if (IsLive(entity))
        _entities.Free(entity.Index());
}

// Runs with the component already in the pool. An excluding filter can no longer match, so
// MatchesWithout disregards this pool to find out whether the entity was a member until now.
void World::OnAddedAsking(PoolBase& pool, Entity entity) {
    for (Filter* filter : pool.ExcludedBy())
        if (filter->MatchesWithout(entity.Index(), pool))
            filter->Leave(entity);
    for (Filter* filter : pool.IncludedBy())
        if (filter->Matches(entity.Index()))
            filter->Join(entity);
}

// Must run while the pool still holds the component: Matches asks the pools, and afterwards it
// would be false for the very filters the entity has to leave.
void World::LeaveAskingIncluders(PoolBase& pool, Entity entity) {
    for (Filter* filter : pool.IncludedBy())
        if (filter->Matches(entity.Index()))
            filter->Leave(entity);
}

// Must run after the erase, when this pool no longer rules the entity out. An entity left with
// nothing joins no filter, as each has at least one include type.
void World::JoinAskingExcluders(PoolBase& pool, Entity entity) {
    for (Filter* filter : pool.ExcludedBy())
        if (filter->Matches(entity.Index()))
            filter->Join(entity);
}

Entity World::CreateNewEntity() {
    const int32_t index = _entities.AllocateNew();
    // Doubling keeps growth rare: index 0 with an empty table gives 64, and index 64 then gives
    // 128.
    if (static_cast<uint32_t>(index) >= _indexTableSize)
        GrowIndexTables(std::max({_indexTableSize * 2, static_cast<uint32_t>(index) + 1, uint32_t{64}}));
    return EntityOf(index);
}

void World::GrowIndexTables(uint32_t indices) {
    // Pools and filters made later read this size to start at the same length.
    _indexTableSize = indices;
    for (const std::unique_ptr<PoolBase>& pool : _ownedPools)
        pool->GrowIndexTable(indices);
    for (auto& [key, filter] : _filters)
        filter->GrowIndexTable(indices);
}

bool World::IsAlive(Entity entity) const {
    CheckOpen("IsAlive");
    return IsLive(entity);
}

// Pools are cleared whole, with no notice to filters for each entity, so the filters are closed
// instead. Pool and filter objects stay allocated until the World is destroyed. The flag is set
// last, and a second call throws.
void World::Shutdown() {
    CheckOpen("Shutdown");
    for (auto& [key, filter] : _filters)
        filter->Close();
    for (const std::unique_ptr<PoolBase>& pool : _ownedPools)
        pool->Clear();
    _entities.Clear();
    _shutDown = true;
}

Filter& World::FindOrMakeFilter(std::vector<int> include, std::vector<int> exclude) {
    // Order and repeats don't matter to a filter, so type ids {5, 2, 5} and {2, 5} both become {2,
    // 5} and share one.
    for (std::vector<int>* list : {&include, &exclude}) {
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    FilterKey key{include, exclude};
    if (auto found = _filters.find(key); found != _filters.end())
        return *found->second;

    // FilterFor has already made a pool for each listed type, so none of these pointers is null.
    std::vector<PoolBase*> includePools;
    std::vector<PoolBase*> excludePools;
    for (int typeId : include)
        includePools.push_back(_pools[static_cast<uint32_t>(typeId)]);
    for (int typeId : exclude)
        excludePools.push_back(_pools[static_cast<uint32_t>(typeId)]);
    auto filter = std::unique_ptr<Filter>(new Filter(_ref, _entities, includePools, excludePools));
    filter->GrowIndexTable(_indexTableSize);
    if (filter->_byTypeBits) {
        const uint64_t includeBits = filter->_includeBits;
        const uint64_t listed = includeBits | filter->_excludeBits;
        const auto watch = [&](PoolBase* pool, bool includes) {
            // Notify passes only the bits of the entity's other types, so the pool's own bit is
            // left out. With include bits 0b011 and exclude bit 0b100, the pool of bit 0b010 gets
            // listed bits 0b101 and include bits 0b001.
            const uint64_t others = ~pool->TypeBit();
            pool->AddWatch({listed & others, includeBits & others, filter.get()}, includes);
        };
        // A filter that includes and excludes the same type never matches, so no change can reach it.
        if ((includeBits & filter->_excludeBits) == 0) {
            for (PoolBase* pool : includePools)
                watch(pool, true);
            for (PoolBase* pool : excludePools)
                watch(pool, false);
        }
    } else {
        for (PoolBase* pool : includePools)
            pool->AddAskingFilter(filter.get(), true);
        for (PoolBase* pool : excludePools)
            pool->AddAskingFilter(filter.get(), false);
        // Sends GetOrAdd and Remove for these types down their slow paths, because the short ones
        // never tell asking filters. Types without a bit have no place in _plainPools and are
        // skipped.
        for (const std::vector<PoolBase*>* pools : {&includePools, &excludePools})
            for (const PoolBase* asked : *pools)
                if (asked->TypeBit() != 0)
                    _plainPools[static_cast<uint32_t>(asked->TypeId())] = nullptr;
    }

    // Fill from the smallest include pool rather than from all entities.
    const PoolBase* smallest = *std::min_element(includePools.begin(), includePools.end(),
                                                 [](auto* a, auto* b) { return a->Count() < b->Count(); });
    for (int slot = 0; slot < smallest->Count(); ++slot) {
        const int32_t index = smallest->IndexAt(slot);
        if (filter->Matches(index))
            filter->Insert(Filter::MemberOf(EntityOf(index)));
    }
    // Taken before the move empties the pointer. The Filter itself stays at its address, which the
    // watches and _filtersByLists rely on.
    Filter& result = *filter;
    _filters.emplace(std::move(key), std::move(filter));
    return result;
}

void World::ThrowShutDown(std::string_view operation) const {
    throw Error("Ecs::World::" + std::string(operation) + ": the World has been shut down");
}

void World::ThrowNotLive(Entity entity, std::string_view operation, std::string_view typeName) const {
    // Comes first because after Shutdown no handle is live, and the closed World is then the real
    // cause.
    CheckOpen(operation);
    std::string what = "Ecs::World::" + std::string(operation);
    if (!typeName.empty())
        what += "<" + std::string(typeName) + ">";
    what += ": ";
    const std::string handle =
        "entity " + std::to_string(entity.Index()) + " generation " + std::to_string(entity.Generation());
    // The order matters: the index means something only for a handle of this World, and it must be
    // in range before the table is read. A handle of generation 1 whose index is in use at
    // generation 2 reaches the last case.
    if (entity._world.IsNull())
        what += "the handle names no entity";
    else if (entity._world != _ref)
        what += handle + " belongs to another World";
    else if (entity.Index() < 0 || entity.Index() >= _entities.Size())
        what += handle + " was never created";
    else if (!_entities.IsInUse(entity.Index()))
        what += "stale handle, " + handle + " was destroyed (the index is free)";
    else
        what += "stale handle, " + handle + " was destroyed (the index is now at generation " +
                std::to_string(_entities.GenerationOf(entity.Index())) + ")";
    throw Error(what);
}

} // namespace Ecs
