#pragma once

#include "ecs/TypeId.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Ecs {

class Filter;

// The components of one type in a World, packed densely, with a sparse table from entity index to slot.
// Removal moves the last component into the hole, so a reference stays valid only until the pool changes.
class PoolBase {
public:
    PoolBase(int typeId, const void* typeKey, std::string typeName)
        : _typeId(typeId), _typeBit(typeId < 64 ? uint64_t{1} << typeId : 0), _typeKey(typeKey),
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

    bool Has(int32_t index) const {
        return index < static_cast<int32_t>(_slotOf.size()) && _slotOf[index] >= 0;
    }
    int Count() const { return static_cast<int>(_indexAt.size()); }
    int32_t IndexAt(int slot) const { return _indexAt[slot]; }
    // The first of the Count() components, in slot order (null while there are none yet).
    void* Dense() const { return _dense; }

    // The component of this entity index, or null.
    virtual void* Address(int32_t index) = 0;
    // Destroys the component of this entity index, which must have one.
    virtual void Erase(int32_t index) = 0;
    virtual void Clear() = 0;

    // A filter whose every type has a type bit, with its lists as bits: whether an entity matches is
    // read from the entity's type bits alone, without touching the filter.
    struct Watch {
        uint64_t includeBits;
        uint64_t excludeBits;
        Filter* filter;

        bool Matches(uint64_t typeBits) const {
            return (typeBits & includeBits) == includeBits && (typeBits & excludeBits) == 0;
        }
    };

    // The filters whose lists name this type; only they are touched when the type is added or removed.
    // Filters that read type bits are watches (once each, even when a list names the type twice); the
    // others, over types past the first 64, ask the pools and are listed by include and exclude.
    std::vector<Watch>& Watches() { return _watches; }
    const std::vector<Watch>& Watches() const { return _watches; }
    const std::vector<Filter*>& IncludedBy() const { return _includedBy; }
    const std::vector<Filter*>& ExcludedBy() const { return _excludedBy; }
    bool HasAskingFilters() const { return _hasAskingFilters; }
    void AddAskingFilter(Filter* filter, bool includes) {
        (includes ? _includedBy : _excludedBy).push_back(filter);
        _hasAskingFilters = true;
    }

protected:
    int SlotOf(int32_t index) const { return _slotOf[index]; }
    // Claims the last slot for the entity index and returns it.
    int AppendSlot(int32_t index) {
        if (index >= static_cast<int32_t>(_slotOf.size()))
            GrowSlots(index);
        const int slot = Count();
        _slotOf[static_cast<std::size_t>(index)] = slot;
        _indexAt.push_back(index);
        return slot;
    }
    // Frees the entity's slot by moving the last one into it; returns {freed slot, old last slot}.
    std::pair<int, int> ReleaseSlot(int32_t index) {
        const int freed = _slotOf[static_cast<std::size_t>(index)];
        const int last = Count() - 1;
        const int32_t movedIndex = _indexAt[static_cast<std::size_t>(last)];
        _indexAt[static_cast<std::size_t>(freed)] = movedIndex;
        _slotOf[static_cast<std::size_t>(movedIndex)] = freed;
        _indexAt.pop_back();
        _slotOf[static_cast<std::size_t>(index)] = -1;
        return {freed, last};
    }
    // Frees the last slot, which is the entity's.
    void ReleaseLastSlot(int32_t index) {
        _indexAt.pop_back();
        _slotOf[static_cast<std::size_t>(index)] = -1;
    }
    void GrowSlots(int32_t index);
    void ClearSlots();

    void* _dense = nullptr;

private:
    int _typeId;
    uint64_t _typeBit;
    const void* _typeKey;
    std::string _typeName;
    std::vector<int> _slotOf;      // entity index -> slot, -1 when the entity has no component
    std::vector<int32_t> _indexAt; // slot -> entity index
    std::vector<Watch> _watches;
    std::vector<Filter*> _includedBy; // filters that ask the pools
    std::vector<Filter*> _excludedBy;
    bool _hasAskingFilters = false;
};

template <class T> class Pool final : public PoolBase {
public:
    Pool(int typeId, std::string typeName) : PoolBase(typeId, &Ecs::TypeKey<T>::key, std::move(typeName)) {}

    T* Find(int32_t index) {
        return Has(index) ? &_components[static_cast<std::size_t>(SlotOf(index))] : nullptr;
    }

    // The component of an index that is known to have one.
    T& Get(int32_t index) { return _components[static_cast<std::size_t>(SlotOf(index))]; }

    // Adds a value-initialised component (every field zero, false or empty) for an index that has none.
    T& Add(int32_t index) {
        T& component = _components.emplace_back();
        _dense = _components.data();
        AppendSlot(index);
        return component;
    }

    void* Address(int32_t index) override { return Find(index); }

    void Erase(int32_t index) override {
        const auto [freed, last] = ReleaseSlot(index);
        if (freed != last)
            _components[static_cast<std::size_t>(freed)] = std::move(_components.back());
        _components.pop_back();
    }

    // Destroys the component of this entity index, which must be the last one.
    void EraseLast(int32_t index) {
        ReleaseLastSlot(index);
        _components.pop_back();
    }

    void Clear() override {
        _components.clear();
        ClearSlots();
    }

private:
    std::vector<T> _components;
};

} // namespace Ecs
