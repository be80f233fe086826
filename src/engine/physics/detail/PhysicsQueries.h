#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsRecords.h"

#include <LinearMath/btVector3.h>
#include <glm/glm.hpp>
#include <vector>

class btCollisionObject;
class btCollisionWorld;

// Overlap and ray queries over every collider of the library world, whatever its layer.
namespace Engine::PhysicsDetail {

// An object of the world whose broadphase bounds may lag behind it, with its bounds where it is now; the
// queries look at such objects directly.
struct MovedObject {
    const btCollisionObject* object;
    btVector3 low, high;
};
MovedObject WithBounds(const btCollisionObject& object);

// Each collider whose volume overlaps the sphere, once, in the order the colliders joined the world.
std::vector<ColliderRecord*> OverlapSphereRecords(btCollisionWorld& world, const glm::vec3& center,
                                                  float radius, const std::vector<MovedObject>& moved);
// Each collider the ray crosses within maxDistance (its nearest crossing), nearest first; `direction`
// is of unit length.
std::vector<RaycastHit> RaycastColliders(const btCollisionWorld& world, const glm::vec3& origin,
                                         const glm::vec3& direction, float maxDistance,
                                         const std::vector<MovedObject>& moved);

} // namespace Engine::PhysicsDetail
