#pragma once

#include "ecs/Array.h"
#include "ecs/TypeId.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace Ecs {

class Filter;

// The components of one type in a World, packed densely, with a sparse table from entity index to slot.
// Removal moves the last component into the hole, so a reference stays valid only until the pool changes.
// Aligned to a cache line, so that what every add and removal reads takes two lines (see the fields).
class alignas(64) PoolBase {
public:
    // The types with a type bit: the first 64 type ids.
    static constexpr int TypesWithBits = 64;

    PoolBase(int typeId, const void* typeKey, std::string typeName)
        : _typeBit(typeId < TypesWithBits ? uint64_t{1} << typeId : 0), _typeId(typeId), _typeKey(typeKey),
          _typeName(std::move(typeName)) {}
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    int TypeId() const { return _typeId; }
    // The type's bit in the entity table's record of which types an entity has; 0 for the types past
    // the first 64, whose filters ask the pools instead.
    uint64_t TypeBit() const { return _typeBit; }
    const void* TypeKey() const { return _typeKey; }
    const std::string& TypeName() const { return _typeName; }

    // The index must be one the World handed out: the World keeps the table by entity index as long as
    // its entity table.
    bool Has(int32_t index) const { return _slotOf[static_cast<uint32_t>(index)] >= 0; }
    void GrowIndexTable(uint32_t indices) { _slotOf.GrowTo(indices, -1); }
    int Count() const { return static_cast<int>(_count); }
    // Whether the entity's component, which it must have, is in the last slot, so that removing it moves
    // no other.
    bool HoldsLast(int32_t index) const { return static_cast<uint32_t>(SlotOf(index)) == _count - 1; }
    // Whether a component can be added without growing any array.
    bool HasRoom() const { return !IsFull(); }
    int32_t IndexAt(int slot) const { return _indexAt[static_cast<uint32_t>(slot)]; }
    // The first of the Count() components, in slot order (null while there are none yet).
    void* Dense() const { return _dense; }

    // The component of this entity index, or null.
    virtual void* Address(int32_t index) = 0;
    // Destroys the component of this entity index, which must have one.
    virtual void Erase(int32_t index) = 0;
    virtual void Clear() = 0;

    // A filter whose every type has a type bit, as seen from one of its types: whether gaining or losing
    // that type moves an entity into or out of the filter depends only on the entity's other types, so it
    // is one mask test of their bits, without touching the filter.
    struct Watch {
        uint64_t otherTypes; // the filter's other types, included or excluded
        uint64_t wanted;     // those of them the entity must have: the other include types
        Filter* filter;

        bool Matches(uint64_t otherTypeBits) const { return (otherTypeBits & otherTypes) == wanted; }
    };
    // Matches no entity: the first includer or excluder of a pool that has none.
    static constexpr Watch NoWatch{0, ~uint64_t{0}, nullptr};

    // The filters whose lists name this type; only they are touched when the type is added or removed.
    // Filters that read type bits are watches: those that include the type and those that exclude it (a
    // filter that does both never matches, and is not watched). Most types have at most one of each, so
    // the first includer and the first excluder are held in the pool itself (NoWatch while there is none)
    // and the others in one array, the includers first. They are told in the order they were made: the
    // first includer, the other includers, the first excluder, the others. The filters over types past the
    // first 64 ask the pools and are listed by include and exclude.
    struct Watches {
        const Watch* begin;
        const Watch* end;
    };
    Watches FirstIncluder() const { return {&_firstIncluder, &_firstIncluder + 1}; }
    Watches FirstExcluder() const { return {&_firstExcluder, &_firstExcluder + 1}; }
    bool HasMoreWatches() const { return _hasMoreWatches; }
    Watches MoreIncluders() const { return {_moreWatches.data(), _moreExcludersBegin}; }
    Watches MoreExcluders() const { return {_moreExcludersBegin, _moreWatches.data() + _moreWatches.size()}; }
    void AddWatch(const Watch& watch, bool includes) {
        Watch& first = includes ? _firstIncluder : _firstExcluder;
        if (first.filter == nullptr) {
            first = watch;
            return;
        }
        const auto includers = static_cast<std::size_t>(_moreExcludersBegin - _moreWatches.data());
        _moreWatches.insert(_moreWatches.begin() +
                                static_cast<std::ptrdiff_t>(includes ? includers : _moreWatches.size()),
                            watch);
        _moreExcludersBegin = _moreWatches.data() + includers + (includes ? 1 : 0);
        _hasMoreWatches = true;
    }
    const std::vector<Filter*>& IncludedBy() const { return _includedBy; }
    const std::vector<Filter*>& ExcludedBy() const { return _excludedBy; }
    bool HasAskingFilters() const { return _hasAskingFilters; }
    void AddAskingFilter(Filter* filter, bool includes) {
        (includes ? _includedBy : _excludedBy).push_back(filter);
        _hasAskingFilters = true;
    }

protected:
    int SlotOf(int32_t index) const { return _slotOf[static_cast<uint32_t>(index)]; }
    // Whether the dense arrays are full, so that the next slot needs Pool<T>::Grow first.
    bool IsFull() const { return _count == _capacity; }
    // Claims the last slot for the entity index and returns it; the caller has made room for it.
    uint32_t AppendSlotInRoom(int32_t index) {
        const uint32_t slot = _count++;
        _slotOf[static_cast<uint32_t>(index)] = static_cast<int>(slot);
        _indexAt[slot] = index;
        return slot;
    }
    // Frees the entity's slot by moving the last one into it; returns {freed slot, old last slot}. The
    // last slot's entity is read and moved only when it is another's: a store to an address read just
    // before would hold up the next read of the tables.
    std::pair<uint32_t, uint32_t> ReleaseSlot(int32_t index) {
        const auto freed = static_cast<uint32_t>(_slotOf[static_cast<uint32_t>(index)]);
        const uint32_t last = --_count;
        if (freed != last) {
            const int32_t movedIndex = _indexAt[last];
            _indexAt[freed] = movedIndex;
            _slotOf[static_cast<uint32_t>(movedIndex)] = static_cast<int>(freed);
        }
        _slotOf[static_cast<uint32_t>(index)] = -1;
        return {freed, last};
    }
    // Frees the last slot, which is the entity's; returns it.
    uint32_t ReleaseLastSlot(int32_t index) {
        _slotOf[static_cast<uint32_t>(index)] = -1;
        return --_count;
    }
    // Room for `capacity` slots in the index array; Pool<T> grows its components alongside.
    void GrowIndices(uint32_t capacity);
    void ClearSlots();
    uint32_t Capacity() const { return _capacity; }

    void* _dense = nullptr;

private:
    // What every add and removal reads: the slots from the first line (with _dense), the watches from the
    // second.
    Array<int> _slotOf;                  // entity index -> slot, -1 when the entity has no component
    std::unique_ptr<int32_t[]> _indexAt; // slot -> entity index
    // The slots in use and the room in both dense arrays (the components and _indexAt).
    uint32_t _count = 0;
    uint32_t _capacity = 0;
    uint64_t _typeBit;
    bool _hasMoreWatches = false;
    bool _hasAskingFilters = false;
    Watch _firstIncluder = NoWatch;
    Watch _firstExcluder = NoWatch;

    int _typeId;
    const void* _typeKey;
    std::string _typeName;
    std::vector<Watch> _moreWatches; // the includers, then the excluders
    const Watch* _moreExcludersBegin = nullptr;
    std::vector<Filter*> _includedBy; // filters that ask the pools
    std::vector<Filter*> _excludedBy;
};

template <class T> class Pool final : public PoolBase {
public:
    Pool(int typeId, std::string typeName) : PoolBase(typeId, &Ecs::TypeKey<T>::key, std::move(typeName)) {}
    ~Pool() override {
        std::destroy_n(Components(), Count());
        std::allocator<T>().deallocate(Components(), Capacity());
    }

    T* Find(int32_t index) { return Has(index) ? &Components()[SlotOf(index)] : nullptr; }

    // The component of an index that is known to have one.
    T& Get(int32_t index) { return Components()[SlotOf(index)]; }

    // Adds a value-initialised component (every field zero, false or empty) for an index that has none.
    T& Add(int32_t index) {
        if (IsFull()) [[unlikely]]
            Grow();
        return AddInRoom(index);
    }

    // Add in two steps while the pool HasRoom, with no call out of line: the slot is claimed first
    // and the component made in the last slot after the filters have heard of it, so that the component's
    // address need not be held meanwhile. Only for components whose making cannot throw.
    void ClaimInRoom(int32_t index) { AppendSlotInRoom(index); }
    T& MakeLast() { return *::new (Components() + Count() - 1) T(); }

    // Add while the pool HasRoom, with no call out of line.
    T& AddInRoom(int32_t index) {
        T* component = ::new (Components() + Count()) T();
        AppendSlotInRoom(index);
        return *component;
    }

    void* Address(int32_t index) override { return Find(index); }

    void Erase(int32_t index) override {
        const auto [freed, last] = ReleaseSlot(index);
        T* const components = Components();
        if (freed != last)
            components[freed] = std::move(components[last]);
        std::destroy_at(components + last);
    }

    // Destroys the component of this entity index, which must be the last one.
    void EraseLast(int32_t index) { std::destroy_at(Components() + ReleaseLastSlot(index)); }

    void Clear() override {
        std::destroy_n(Components(), Count());
        ClearSlots();
    }

private:
    T* Components() const { return static_cast<T*>(_dense); }
    // Moves the components into room for twice as many.
    [[gnu::noinline]] void Grow() {
        const uint32_t capacity = std::max(Capacity() * 2, uint32_t{8});
        T* const grown = std::allocator<T>().allocate(capacity);
        std::uninitialized_move_n(Components(), Count(), grown);
        std::destroy_n(Components(), Count());
        std::allocator<T>().deallocate(Components(), Capacity());
        _dense = grown;
        GrowIndices(capacity);
    }
};

} // namespace Ecs
