#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>

namespace Engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsAccess;
namespace PhysicsDetail {
struct JointRecord;
}

enum class JointType { ConeTwist, Hinge };

// Joins the rigid body on this object to `connectedBody` (to the world when none) at `anchor`, with
// limits. The joint frame is taken from the pose in which both bodies enter the world. Bodies joined
// this way do not collide with each other unless enableCollision is set.
class Joint : public Behaviour {
public:
    Ref<RigidBody> connectedBody;
    // "jointType" in data files ("type" names the behaviour there).
    JointType type = JointType::ConeTwist;
    // In this object's local space.
    glm::vec3 anchor{0.0f};
    // Cone-twist: the twist axis; hinge: the hinge axis. In this object's local space.
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    // Cone-twist: the axis of the first swing limit, turned to be square to `axis`.
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    // Cone-twist limits, in degrees.
    float swing1 = 45.0f;
    float swing2 = 45.0f;
    float twist = 30.0f;
    // Hinge limits, in degrees.
    float lowLimit = -90.0f;
    float highLimit = 90.0f;
    bool enableCollision = false;

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineRemoved() override;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* _world = nullptr;
    PhysicsDetail::JointRecord* _record = nullptr;
};

} // namespace Engine
