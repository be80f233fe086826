#pragma once

namespace Ecs {

int NextTypeId();

// Small dense number for each component type, so a World can keep its pools in a plain array.
template <class T> int TypeIdOf() {
    static const int id = NextTypeId();
    return id;
}

// An address unique to T and known at compile time, for the type checks on a walk's hot path.
template <class T> struct TypeKey { static constexpr char key = 0; };

} // namespace Ecs
