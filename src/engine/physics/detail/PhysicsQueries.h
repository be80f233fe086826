#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsRecords.h"

#include <glm/glm.hpp>
#include <vector>

class btCollisionObject;
class btCollisionWorld;

// Overlap and ray queries over every collider of the library world, whatever its layer.
namespace Engine::PhysicsDetail {

// `moved` are objects of the world whose broadphase bounds may lag behind them; they are looked at
// directly.

// Each collider whose volume overlaps the sphere, once, in the order the colliders joined the world.
std::vector<ColliderRecord*> OverlapSphereRecords(btCollisionWorld& world, const glm::vec3& center,
                                                  float radius,
                                                  const std::vector<const btCollisionObject*>& moved);
// Each collider the ray crosses within maxDistance (its nearest crossing), nearest first; `direction`
// is of unit length.
std::vector<RaycastHit> RaycastColliders(const btCollisionWorld& world, const glm::vec3& origin,
                                         const glm::vec3& direction, float maxDistance,
                                         const std::vector<const btCollisionObject*>& moved);

} // namespace Engine::PhysicsDetail
