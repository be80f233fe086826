#pragma once

#include "ecs/Array.h"
#include "ecs/Entity.h"
#include "ecs/EntityTable.h"
#include "ecs/Pool.h"
#include "ecs/TypeId.h"
#include "ecs/TypeName.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Ecs {

// Names the types an entity must not have to be in a filter: FilterFor<Enemy>(Exclude<Ragdoll>()).
template <class... T> struct Exclude {};

// The live set of entities that have every include type and none of the exclude types, at the dense
// positions 0 .. Count() - 1. A range-for over the filter is a walk: membership changes made during it
// are held back until the outermost walk ends, so positions stay put while systems change the World.
// Aligned to a cache line, so that a join or leave reads one line of it.
class alignas(64) Filter {
public:
    class Iterator;
    struct End {};

    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    int Count() const {
        CheckOpen();
        return static_cast<int>(_entities.Size());
    }
    Entity EntityAt(int position) const {
        CheckPosition(position);
        return EntityOf(_entities[static_cast<uint32_t>(position)]);
    }
    // The include component T of the entity at this position. Raises an error if the component was
    // removed (or the entity destroyed) during the walk in progress.
    template <class T> T& ComponentAt(int position) const;

    // Calls visit(T&) for the include component T at every position, as a range-for over the filter
    // calling ComponentAt<T> would. While nothing is held back it reads a one-type filter's pool
    // directly, so a visit that changes no membership runs as a plain loop over that pool.
    template <class T, class Visit> void Each(Visit&& visit);

    // Visits the positions 0 .. Count() - 1 that the filter had when the walk began.
    Iterator begin();
    End end() const { return {}; }

private:
    friend class World;

    // An entity of this filter's World in one word, its index in the low half and its generation above,
    // so that moving members around is a single move each.
    using Member = uint64_t;
    static Member MemberOf(Entity entity) { return entity.Key(); }
    static int32_t IndexOf(Member member) { return static_cast<int32_t>(static_cast<uint32_t>(member)); }
    Entity EntityOf(Member member) const { return Entity(_world, member); }

    struct Change {
        Member member;
        bool joins;
    };

    Filter(WorldRef world, const EntityTable& entities, std::vector<PoolBase*> include,
           std::vector<PoolBase*> exclude);

    // ComponentAt for every case its inline paths leave (a type past the columns, or a change held back):
    // the component, or null where ComponentAt raises an error. Pure, and out of line: a walk's loop that
    // calls it may still read the filter's fields only once.
    [[gnu::pure]] void* CheckedComponentAt(int position, const void* typeKey) const noexcept;
    [[noreturn]] void ThrowComponentAt(int position, const void* typeKey, std::string (*typeName)()) const;
    PoolBase* IncludePool(const void* typeKey) const;
    void SetColumns(bool open);
    bool InPoolOrder() const { return _include.size() == 1 && _exclude.empty(); }
    bool Matches(int32_t index) const {
        if (_byTypeBits)
            return MatchesTypeBits(_entityTable.TypeBitsOf(index));
        for (const PoolBase* pool : _include)
            if (!pool->Has(index))
                return false;
        for (const PoolBase* pool : _exclude)
            if (pool->Has(index))
                return false;
        return true;
    }
    // Whether the entity would match if it did not have the component of this pool.
    bool MatchesWithout(int32_t index, const PoolBase& absent) const {
        if (_byTypeBits)
            return MatchesTypeBits(_entityTable.TypeBitsOf(index) & ~absent.TypeBit());
        for (const PoolBase* pool : _include)
            if (pool == &absent || !pool->Has(index))
                return false;
        for (const PoolBase* pool : _exclude)
            if (pool != &absent && pool->Has(index))
                return false;
        return true;
    }
    void Join(Entity entity) { Join(MemberOf(entity)); }
    void Leave(Entity entity) { Leave(MemberOf(entity)); }
    void Join(Member member) {
        if (_walkDepth > 0)
            HoldBack(member, true);
        else
            Insert(member);
    }
    void Leave(Member member) {
        if (_walkDepth > 0)
            HoldBack(member, false);
        else
            Erase(member);
    }
    // Join and Leave for a filter that no walk holds back and whose arrays have room: they return false,
    // having changed nothing, when Join or Leave would have to hold the change back or grow an array.
    bool TryJoin(Member member) {
        const auto index = static_cast<uint32_t>(IndexOf(member));
        if (_entities.Size() >= _joinRoom)
            return false;
        // The member first: the position's store could be to the count, as far as the compiler knows.
        const uint32_t position = _entities.Size();
        _entities.PushBackInRoom(member);
        _positionOf[index] = static_cast<int>(position);
        return true;
    }
    bool TryLeave(Member member) {
        if (_walkDepth > 0)
            return false;
        Erase(member);
        return true;
    }
    bool MatchesTypeBits(uint64_t typeBits) const {
        return (typeBits & _includeBits) == _includeBits && (typeBits & _excludeBits) == 0;
    }
    void GrowIndexTable(uint32_t indices) { _positionOf.GrowTo(indices, -1); }
    void HoldBack(Member member, bool joins);
    void Insert(Member member) {
        const auto index = static_cast<uint32_t>(IndexOf(member));
        _positionOf[index] = static_cast<int>(_entities.Size());
        _entities.PushBack(member);
        _joinRoom = _entities.Capacity();
    }
    // Moves the last entity into the leaving one's position, so the positions stay dense. The leaving one's
    // position is left as it was: only a member's is ever read.
    void Erase(Member member) {
        const auto position = static_cast<uint32_t>(_positionOf[static_cast<uint32_t>(IndexOf(member))]);
        const uint32_t lastPosition = _entities.Size() - 1;
        _entities.PopBack();
        if (position != lastPosition) {
            const Member last = _entities[lastPosition];
            _entities[position] = last;
            _positionOf[static_cast<uint32_t>(IndexOf(last))] = static_cast<int>(position);
        }
    }
    void BeginWalk() {
        ++_walkDepth;
        _joinRoom = 0;
    }
    void EndWalk() {
        --_walkDepth;
        if (_walkDepth == 0) {
            _joinRoom = _entities.Capacity();
            if (!_pending.empty())
                ApplyPending();
        }
    }
    void ApplyPending();
    void Close();

    void CheckOpen() const {
        if (_closed)
            ThrowClosed();
    }
    // A closed filter is empty, so this also catches reads after Shutdown.
    void CheckPosition(int position) const {
        if (static_cast<uint32_t>(position) >= _entities.Size())
            ThrowPosition(position);
    }
    [[noreturn]] void ThrowClosed() const;
    [[noreturn]] void ThrowPosition(int position) const;
    [[noreturn]] static void ThrowNotIncluded(std::string (*typeName)());

    // What a join or leave reads, in the first cache line.
    Array<Member> _entities;
    // Entity index -> position, for the members (what it holds for other entities is never read); the
    // World keeps it as long as its entity table.
    Array<int> _positionOf;
    // The members the filter may hold without growing while no walk is going on, and 0 during a walk:
    // TryJoin's one test for both.
    uint32_t _joinRoom = 0;
    int _walkDepth = 0;

    WorldRef _world;
    const EntityTable& _entityTable;
    std::vector<PoolBase*> _include;
    std::vector<PoolBase*> _exclude;
    std::vector<Change> _pending; // membership changes held back by a walk, in the order they happened
    // With one include type and no exclusions the filter joins and leaves exactly as that pool adds and
    // removes, so its positions are the pool's slots: while nothing is held back, a walk reads the
    // pool's dense array directly. Null for every other filter and while changes are held back.
    const void* _slotsKey = nullptr;
    // The first include types' keys and pools, read by ComponentAt while nothing is held back: the keys
    // are null where there are fewer types and while a change is held back.
    struct Column {
        const void* key = nullptr;
        PoolBase* pool = nullptr;
    };
    Column _columns[2];
    // When every type of the lists has a type bit, membership is read from the entity's type bits.
    uint64_t _includeBits = 0;
    uint64_t _excludeBits = 0;
    bool _byTypeBits = false;
    bool _closed = false;
};

// One walk over a filter; it keeps the walk open for as long as it lives. Made by a range-for.
class Filter::Iterator {
public:
    explicit Iterator(Filter& filter) : _filter(filter), _count(filter.Count()) { _filter.BeginWalk(); }
    // Inline even on the unwinding path, so the walk position never has to live in memory.
    [[gnu::always_inline]] ~Iterator() { _filter.EndWalk(); }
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

template <class T, class Visit> void Filter::Each(Visit&& visit) {
    const int count = Count();
    Iterator walk(*this);
    int position = 0;
    if (_slotsKey == &TypeKey<T>::key) {
        // Until a change is held back the pool's slots are the positions and its array does not move.
        T* const slots = static_cast<T*>(_include.front()->Dense());
        for (; position < count && _slotsKey == &TypeKey<T>::key; ++position)
            visit(slots[position]);
    }
    for (; position < count; ++position)
        visit(ComponentAt<T>(position));
}

// Every check is inline and every failure a call that does not return, so a walk's loop holds no call
// that could change the filter or its pools: the compiler may read their fields once for the whole walk.
template <class T> T& Filter::ComponentAt(int position) const {
    const auto at = static_cast<uint32_t>(position);
    // Read on every call, not only when the type matches, so the compiler may read it once per walk.
    T* const slots = static_cast<T*>(_include.front()->Dense());
    // The same test as the walk's own (position below Count()), which lets the compiler drop it there.
    if (_slotsKey == &TypeKey<T>::key && position >= 0 && position < static_cast<int>(_entities.Size()))
        [[likely]]
        return slots[at];
    // The first include types' columns, while nothing is held back: every member is current and has
    // every include component.
    for (const Column& column : _columns)
        if (column.key == &TypeKey<T>::key && position >= 0 && position < static_cast<int>(_entities.Size()))
            return static_cast<Pool<T>*>(column.pool)->Get(IndexOf(_entities[at]));
    void* component = CheckedComponentAt(position, &TypeKey<T>::key);
    if (component == nullptr)
        ThrowComponentAt(position, &TypeKey<T>::key, &TypeName<T>);
    return *static_cast<T*>(component);
}

} // namespace Ecs
