#pragma once

#include "engine/physics/WatchedField.h"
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
    WatchedField<float, RigidBody> mass{*this, 1.0f};
    WatchedField<bool, RigidBody> isKinematic{*this, false};
    WatchedField<bool, RigidBody> useGravity{*this, true};
    // Linear and angular damping, per second.
    WatchedField<float, RigidBody> drag{*this, 0.0f};
    WatchedField<float, RigidBody> angularDrag{*this, 0.05f};
    // Continuous collision for small fast bodies, so they cannot pass through thin colliders.
    WatchedField<bool, RigidBody> continuous{*this, false};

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
    // A simulated body that has come to rest sleeps: the world leaves it be until something strikes,
    // pushes or moves it.
    bool IsAsleep() const;

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineRemoved() override;

private:
    friend struct PhysicsAccess;
    template <class, class> friend class WatchedField;
    // A field was set: the world takes the body's fields over at its next step.
    void FieldSet();

    PhysicsWorld* _world = nullptr;
    PhysicsDetail::BodyRecord* _record = nullptr;
};

} // namespace Engine
