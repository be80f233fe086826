/*
 * Turns a joint's authored anchor, axes and limits into a Bullet constraint. The anchor and axes
 * give one frame in world space, which is then re-expressed in the space of each body, so the two
 * frames coincide at the moment of the call and the pose the bodies hold then becomes the joint's
 * rest pose. Calling this with bodies out of place therefore bakes in the wrong rest pose.
 */
#include "engine/physics/detail/JointConstraints.h"

#include "engine/physics/detail/BulletConvert.h"
#include "engine/scene/SceneNode.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace Engine::PhysicsDetail {

namespace {

constexpr float DegToRad = 3.14159265f / 180.0f;

// A rotation whose x axis (cone-twist) or z axis (hinge) lies along `axis`, the library's convention.
glm::quat JointFrame(JointType type, const glm::vec3& axis, const glm::vec3& secondary) {
    const glm::vec3 main = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1.0f, 0.0f, 0.0f);
    // Takes out the part of `secondary` that runs along `main`, leaving a perpendicular direction.
    glm::vec3 other = secondary - main * glm::dot(secondary, main);
    if (glm::length(other) < 1e-4f) {
        // A secondary axis that is zero or parallel to `main` leaves nothing to normalize. For
        // main (0, 1, 0) the y axis would fail the same way, so x is used.
        const glm::vec3 fallback = std::abs(main.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        other = fallback - main * glm::dot(fallback, main);
    }
    other = glm::normalize(other);
    // Both column orders are right-handed, which quat_cast needs to give a true rotation.
    const glm::mat3 basis = type == JointType::ConeTwist ? glm::mat3(main, other, glm::cross(main, other))
                                                         : glm::mat3(other, glm::cross(main, other), main);
    return glm::normalize(glm::quat_cast(basis));
}

} // namespace

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& own,
                                                  btRigidBody* connected) {
    const SceneNode& node = joint.Node();
    const Placement frame{node.TransformPoint(joint.anchor),
                          node.Rotation() * JointFrame(joint.type, joint.axis, joint.swingAxis)};
    const btTransform inOwn = ToBullet(Compose(Inverse(FromBullet(own.getWorldTransform())), frame));
    const btTransform inConnected =
        connected ? ToBullet(Compose(Inverse(FromBullet(connected->getWorldTransform())), frame))
                  : ToBullet(frame);
    if (joint.type == JointType::Hinge) {
        auto hinge = connected ? std::make_unique<btHingeConstraint>(own, *connected, inOwn, inConnected)
                               : std::make_unique<btHingeConstraint>(own, inOwn);
        hinge->setLimit(joint.lowLimit * DegToRad, joint.highLimit * DegToRad);
        return hinge;
    }
    auto cone = connected ? std::make_unique<btConeTwistConstraint>(own, *connected, inOwn, inConnected)
                          : std::make_unique<btConeTwistConstraint>(own, inOwn);
    cone->setLimit(joint.swing1 * DegToRad, joint.swing2 * DegToRad, joint.twist * DegToRad);
    return cone;
}

} // namespace Engine::PhysicsDetail
