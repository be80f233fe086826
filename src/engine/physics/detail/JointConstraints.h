#pragma once

#include "engine/physics/Joint.h"

#include <memory>

class btRigidBody;
class btTypedConstraint;

namespace Engine::PhysicsDetail {

// The library constraint for a joint between `own` (the joint's body) and `connected` (the world when
// null), its frame taken from where the bodies stand now.
std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& own,
                                                  btRigidBody* connected);

} // namespace Engine::PhysicsDetail
