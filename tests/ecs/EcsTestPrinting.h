#pragma once

#include "ecs/Entity.h"
#include "ecs/Filter.h"

#include <ostream>
#include <vector>

namespace Ecs {

// Lets test failures show a handle as index:generation.
inline void PrintTo(const Entity& entity, std::ostream* out) {
    *out << "Entity " << entity.Index() << ":" << entity.Generation();
}

} // namespace Ecs

namespace EcsTest {

// The filter's entities in position order, read without starting a walk.
inline std::vector<Ecs::Entity> Members(Ecs::Filter& filter) {
    std::vector<Ecs::Entity> members;
    for (int position = 0; position < filter.Count(); ++position)
        members.push_back(filter.EntityAt(position));
    return members;
}

} // namespace EcsTest
