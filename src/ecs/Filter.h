#pragma once

#include "ecs/Entity.h"
#include "ecs/EntityTable.h"
#include "ecs/Pool.h"
#include "ecs/TypeId.h"
#include "ecs/TypeName.h"

#include <string>
#include <vector>

namespace Ecs {

// Names the types an entity must not have to be in a filter: FilterFor<Enemy>(Exclude<Ragdoll>()).
template <class... T> struct Exclude {};

// The live set of entities that have every include type and none of the exclude types, at the dense
// positions 0 .. Count() - 1. A range-for over the filter is a walk: membership changes made during it
// are held back until the outermost walk ends, so positions stay put while systems change the World.
class Filter {
public:
    class Iterator;
    struct End {};

    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    int Count() const {
        CheckOpen();
        return static_cast<int>(_entities.size());
    }
    Entity EntityAt(int position) const {
        CheckPosition(position);
        return _entities[static_cast<std::size_t>(position)];
    }
    // The include component T of the entity at this position. Raises an error if the component was
    // removed (or the entity destroyed) during the walk in progress.
    template <class T> T& ComponentAt(int position) const;

    // Visits the positions 0 .. Count() - 1 that the filter had when the walk began.
    Iterator begin();
    End end() const { return {}; }

private:
    friend class World;

    struct Change {
        Entity entity;
        bool joins;
    };

    Filter(const EntityTable& entities, std::vector<PoolBase*> include, std::vector<PoolBase*> exclude);

    void* CheckedComponentAt(int position, PoolBase* pool, std::string (*typeName)()) const;
    PoolBase* IncludePool(const void* typeKey) const {
        for (PoolBase* pool : _include)
            if (pool->TypeKey() == typeKey)
                return pool;
        return nullptr;
    }
    bool Matches(int32_t index) const;
    // Whether the entity would match if it did not have the component of this pool.
    bool MatchesWithout(int32_t index, const PoolBase& absent) const;
    void Join(Entity entity);
    void Leave(Entity entity);
    void Insert(Entity entity);
    void Erase(Entity entity);
    void BeginWalk() { ++_walkDepth; }
    void EndWalk() {
        --_walkDepth;
        if (_walkDepth == 0 && !_pending.empty())
            ApplyPending();
    }
    void ApplyPending();
    void Close();

    void CheckOpen() const {
        if (_closed)
            ThrowClosed();
    }
    // A closed filter is empty, so this also catches reads after Shutdown.
    void CheckPosition(int position) const {
        if (static_cast<std::size_t>(position) >= _entities.size())
            ThrowPosition(position);
    }
    [[noreturn]] void ThrowClosed() const;
    [[noreturn]] void ThrowPosition(int position) const;
    [[noreturn]] void ThrowComponentGone(Entity entity, const PoolBase& pool) const;

    const EntityTable& _entityTable;
    std::vector<PoolBase*> _include;
    std::vector<PoolBase*> _exclude;
    std::vector<Entity> _entities;
    std::vector<int> _positionOf; // entity index -> position, -1 when not in the filter
    std::vector<Change> _pending; // membership changes held back by a walk, in the order they happened
    int _walkDepth = 0;
    bool _closed = false;
};

// One walk over a filter; it keeps the walk open for as long as it lives. Made by a range-for.
class Filter::Iterator {
public:
    explicit Iterator(Filter& filter) : _filter(filter), _count(filter.Count()) { _filter.BeginWalk(); }
    ~Iterator() { _filter.EndWalk(); }
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    int operator*() const { return _position; }
    Iterator& operator++() {
        ++_position;
        return *this;
    }
    bool operator==(End) const { return _position >= _count; }

private:
    Filter& _filter;
    int _position = 0;
    int _count;
};

inline Filter::Iterator Filter::begin() {
    return Iterator(*this);
}

// The fast path is kept small enough to inline into a system's walk; the checks that a held-back change
// calls for are out of line.
template <class T> T& Filter::ComponentAt(int position) const {
    PoolBase* pool = IncludePool(&TypeKey<T>::key);
    if (pool != nullptr && _pending.empty() && static_cast<std::size_t>(position) < _entities.size())
        return static_cast<Pool<T>*>(pool)->Get(_entities[static_cast<std::size_t>(position)].Index());
    return *static_cast<T*>(CheckedComponentAt(position, pool, &TypeName<T>));
}

} // namespace Ecs
