#pragma once

namespace Ecs {

int NextTypeId();

// Small dense number for each component type, so a World can keep its pools in a plain array.
template <class T> int TypeIdOf() {
    static const int id = NextTypeId();
    return id;
}

} // namespace Ecs
