#pragma once

#include "engine/physics/Collider.h"

#include <glm/glm.hpp>
#include <memory>

class btCollisionShape;

// Library shapes for collider volumes, scaled by the collider node's world scale.
namespace Engine::PhysicsDetail {

std::unique_ptr<btCollisionShape> MakeShape(const ShapeSpec& spec, const glm::vec3& scale);
// The offset of the volume's centre from its node, in the node's rotated frame.
glm::vec3 ScaledCenter(const ShapeSpec& spec, const glm::vec3& scale);
float ShapeVolume(const ShapeSpec& spec, const glm::vec3& scale);
// The radius of the largest sphere around the centre that fits inside: what continuous collision
// sweeps.
float InnerRadius(const ShapeSpec& spec, const glm::vec3& scale);

} // namespace Engine::PhysicsDetail
