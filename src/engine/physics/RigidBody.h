#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class PhysicsWorld;
struct PhysicsAccess;
namespace PhysicsDetail {
struct BodyRecord;
}

// A simulated (or, when kinematic, node-driven) body made of the colliders on its object and below it.
// A dynamic body writes its world placement to its node after every physics step; moving the node from
// code moves the body. Velocity calls act on the physics world at once.
class RigidBody : public Behaviour {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Linear and angular damping, per second.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Continuous collision for small fast bodies, so they cannot pass through thin colliders.
    bool continuous = false;

    // World velocity in units per second; a kinematic body reports the motion of its node.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // World angular velocity in radians per second.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // Adds to the velocity whatever the mass.
    void AddVelocityChange(const glm::vec3& change);
    // A momentum change through the centre of mass; the velocity changes at once.
    void AddImpulse(const glm::vec3& impulse);
    // The node's placement as the physics world holds it.
    glm::vec3 PhysicsPosition() const;
    glm::quat PhysicsRotation() const;
    bool IsInWorld() const { return _record != nullptr; }

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineRemoved() override;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* _world = nullptr;
    PhysicsDetail::BodyRecord* _record = nullptr;
};

} // namespace Engine
