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
        : _typeId(typeId), _typeKey(typeKey), _typeName(std::move(typeName)) {}
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    int TypeId() const { return _typeId; }
    const void* TypeKey() const { return _typeKey; }
    const std::string& TypeName() const { return _typeName; }

    bool Has(int32_t index) const {
        return index < static_cast<int32_t>(_slotOf.size()) && _slotOf[index] >= 0;
    }
    int Count() const { return static_cast<int>(_indexAt.size()); }
    int32_t IndexAt(int slot) const { return _indexAt[slot]; }

    // The component of this entity index, or null.
    virtual void* Address(int32_t index) = 0;
    // Destroys the component of this entity index, which must have one.
    virtual void Erase(int32_t index) = 0;
    virtual void Clear() = 0;

    // The filters whose lists name this type; only they are touched when the type is added or removed.
    std::vector<Filter*>& IncludedBy() { return _includedBy; }
    std::vector<Filter*>& ExcludedBy() { return _excludedBy; }

protected:
    int SlotOf(int32_t index) const { return _slotOf[index]; }
    // Claims the last slot for the entity index and returns it.
    int AppendSlot(int32_t index);
    // Frees the entity's slot by moving the last one into it; returns {freed slot, old last slot}.
    std::pair<int, int> ReleaseSlot(int32_t index);
    void ClearSlots();

private:
    int _typeId;
    const void* _typeKey;
    std::string _typeName;
    std::vector<int> _slotOf;      // entity index -> slot, -1 when the entity has no component
    std::vector<int32_t> _indexAt; // slot -> entity index
    std::vector<Filter*> _includedBy;
    std::vector<Filter*> _excludedBy;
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

    void Clear() override {
        _components.clear();
        ClearSlots();
    }

private:
    std::vector<T> _components;
};

} // namespace Ecs
