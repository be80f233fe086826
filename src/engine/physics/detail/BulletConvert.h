#pragma once

#include "engine/physics/detail/PhysicsRecords.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class btQuaternion;
class btTransform;
class btVector3;

// Conversions between our maths types and the physics library's.
namespace Engine::PhysicsDetail {

btVector3 ToBullet(const glm::vec3& v);
btQuaternion ToBullet(const glm::quat& q);
btTransform ToBullet(const Placement& placement);
glm::vec3 FromBullet(const btVector3& v);
glm::quat FromBullet(const btQuaternion& q);
Placement FromBullet(const btTransform& transform);

// Placement composition: `a` then `b` in a's frame, and the inverse.
Placement Compose(const Placement& a, const Placement& b);
Placement Inverse(const Placement& p);

} // namespace Engine::PhysicsDetail
