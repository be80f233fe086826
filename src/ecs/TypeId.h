#pragma once

#include <atomic>

namespace Ecs {

namespace Detail {
// Each component type's id, -1 until first asked for. Constant-initialised, so reading it needs no
// guard; the first TypeIdOf gives it a number, and Worlds on several threads may ask at once.
template <class T> inline std::atomic<int> typeId{-1};
int GiveTypeId(std::atomic<int>& id);
// The same for each filter's lists as FilterFor names them, numbered apart from the component types.
template <class... Lists> inline std::atomic<int> listsId{-1};
int GiveListsId(std::atomic<int>& id);
} // namespace Detail

// Small dense number for each component type, so a World can keep its pools in a plain array.
template <class T> int TypeIdOf() {
    const int id = Detail::typeId<T>.load(std::memory_order_relaxed);
    return id >= 0 ? id : Detail::GiveTypeId(Detail::typeId<T>);
}

// T's id if TypeIdOf<T> has been asked for, otherwise -1: one plain load, for the hot paths, which
// find no pool for a type without an id.
template <class T> int TypeIdIfGiven() {
    return Detail::typeId<T>.load(std::memory_order_relaxed);
}

// Small dense number for each spelling of a filter's lists (FilterFor<A, B>(Exclude<C>()) is Lists =
// Exclude<C>, A, B), so that a World finds the filter of a repeated FilterFor in a plain array.
template <class... Lists> int ListsIdOf() {
    const int id = Detail::listsId<Lists...>.load(std::memory_order_relaxed);
    return id >= 0 ? id : Detail::GiveListsId(Detail::listsId<Lists...>);
}

// An address unique to T and known at compile time, for the type checks on a walk's hot path.
template <class T> struct TypeKey { static constexpr char key = 0; };

} // namespace Ecs
