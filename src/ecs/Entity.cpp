#include "ecs/Entity.h"

#include "ecs/World.h"

namespace Ecs {

bool Entity::IsAlive() const {
    return _world != nullptr && _world->IsAlive(*this);
}

} // namespace Ecs
