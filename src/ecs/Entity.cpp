/*
 * Looks up the handle's World first, so a default handle gives false.
 */
#include "ecs/Entity.h"

#include "ecs/World.h"

namespace Ecs {

bool Entity::IsAlive() const {
    const World* world = _world.Get();
    return world != nullptr && world->IsAlive(*this);
}

} // namespace Ecs
