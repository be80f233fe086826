/*
 * Converts vectors, quaternions and placements between glm and Bullet, and chains and inverts
 * placements.
 */
#include "engine/physics/detail/BulletConvert.h"

#include <LinearMath/btTransform.h>

namespace Engine::PhysicsDetail {

btVector3 ToBullet(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}

btQuaternion ToBullet(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

btTransform ToBullet(const Placement& placement) {
    return btTransform(ToBullet(placement.rotation), ToBullet(placement.position));
}

glm::vec3 FromBullet(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}

glm::quat FromBullet(const btQuaternion& q) {
    // glm's constructor takes w first, Bullet's takes it last.
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

Placement FromBullet(const btTransform& transform) {
    return Placement{FromBullet(transform.getOrigin()), FromBullet(transform.getRotation())};
}

Placement Compose(const Placement& a, const Placement& b) {
    // Normalized so that rounding does not build up over repeated products.
    return Placement{a.position + a.rotation * b.position, glm::normalize(a.rotation * b.rotation)};
}

Placement Inverse(const Placement& p) {
    const glm::quat inverse = glm::inverse(p.rotation);
    // The move is undone in the turned frame, so Compose(p, Inverse(p)) comes back to zero
    // position and no turn.
    return Placement{inverse * -p.position, inverse};
}

} // namespace Engine::PhysicsDetail
