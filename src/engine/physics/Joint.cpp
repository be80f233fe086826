/*
 * Enters the joint into the physics world on activation and takes it out on deactivation or
 * removal, whichever comes first.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Services.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void Joint::EngineActivated() {
    if (PhysicsWorld* world = GetServices().physics)
        world->Add(*this);
}

void Joint::EngineDeactivated() {
    if (_world)
        _world->Remove(*this);
}

void Joint::EngineRemoved() {
    if (_world)
        _world->Remove(*this);
}

} // namespace Engine
