#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsRecords.h"

#include <glm/glm.hpp>
#include <vector>

class btCollisionWorld;

// Overlap and ray queries over every collider of the library world, whatever its layer.
namespace Engine::PhysicsDetail {

// Each collider whose volume overlaps the sphere, once, in the order the colliders joined the world.
std::vector<ColliderRecord*> OverlapSphereRecords(btCollisionWorld& world, const glm::vec3& center,
                                                  float radius);
// Each collider the ray crosses within maxDistance (its nearest crossing), nearest first; `direction`
// is of unit length.
std::vector<RaycastHit> RaycastColliders(const btCollisionWorld& world, const glm::vec3& origin,
                                         const glm::vec3& direction, float maxDistance);

} // namespace Engine::PhysicsDetail
