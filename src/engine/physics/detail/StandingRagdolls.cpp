#include "engine/physics/detail/StandingRagdolls.h"

#include <btBulletDynamicsCommon.h>
#include <limits>

namespace Engine::PhysicsDetail {

namespace {

// The deepest (or nearest) point of each part that a probe sphere reaches.
struct PartProbe : btCollisionWorld::ContactResultCallback {
    explicit PartProbe(const btCollisionObject& standing) : standing(standing) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper*, int, int secondIndex) override {
        const int part = first->getCollisionObject() == &standing ? firstIndex : secondIndex;
        if (part >= 0 && point.getDistance() < nearest) {
            nearest = point.getDistance();
            found = part;
        }
        return 0.0f;
    }

    const btCollisionObject& standing;
    btScalar nearest = std::numeric_limits<btScalar>::max();
    int found = -1;
};

// The part whose bounds lie nearest to `point`: the answer when no probe reaches a part.
int NearestBounds(const btCompoundShape& shape, const btVector3& point) {
    int found = 0;
    btScalar nearest = std::numeric_limits<btScalar>::max();
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
        btVector3 low, high;
        shape.getChildShape(i)->getAabb(shape.getChildTransform(i), low, high);
        btVector3 clamped = point;
        clamped.setMax(low);
        clamped.setMin(high);
        const btScalar distance = (clamped - point).length2();
        if (distance < nearest) {
            nearest = distance;
            found = i;
        }
    }
    return found;
}

// The part a sphere swept along a path meets first.
struct PartSweep : btCollisionWorld::ConvexResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            found = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        }
        return m_closestHitFraction;
    }
    int found = -1;
};

// The look-ahead swept the fast body's sphere from `start` and met the standing body with the sphere
// at `centre`: the same sweep, a little longer, against the parts alone finds the part it met.
int StruckPart(btCollisionWorld& world, btCollisionObject& standing, const btVector3& start,
               const btVector3& centre, const btVector3& normal, btScalar radius) {
    btVector3 along = centre - start;
    along = along.length2() > 1e-12f ? along.normalized() : -normal;
    btSphereShape sphere(radius);
    PartSweep sweep;
    btCollisionWorld::objectQuerySingle(
        &sphere, btTransform(btQuaternion::getIdentity(), start),
        btTransform(btQuaternion::getIdentity(), centre + along * (radius + 0.05f)), &standing,
        standing.getCollisionShape(), standing.getWorldTransform(), sweep,
        world.getDispatchInfo().m_allowedCcdPenetration);
    if (sweep.found >= 0)
        return sweep.found;

    // A little larger than the swept sphere, so that it reaches the surface the sphere met.
    btSphereShape probeSphere(radius + 0.01f);
    btCollisionObject probe;
    probe.setCollisionShape(&probeSphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
    PartProbe callback(standing);
    world.contactPairTest(&probe, &standing, callback);
    if (callback.found >= 0)
        return callback.found;
    return NearestBounds(*static_cast<const btCompoundShape*>(standing.getCollisionShape()), centre);
}

} // namespace

void BuildStandingBody(RagdollRecord& record) {
    // No bounds tree over the parts: a walking bandit moves nearly every part every step, and keeping a
    // tree of eleven leaves up to date cost more than passing over the eleven parts when something
    // reaches the body's bounds.
    auto shape = std::make_unique<btCompoundShape>(false, int(record.bones.size()));
    for (BodyRecord* bone : record.bones)
        shape->addChildShape(bone->body->getWorldTransform(), bone->colliders.front()->shape.get());
    // Set up as a bone's own kinematic body is, so that the pairs it makes behave as the bones' did.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setMassProps(0.0f, btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
    body->setGravity(btVector3(0, 0, 0));
    body->setUserPointer(&record);
    body->setUserIndex(static_cast<int>(OwnerKind::Ragdoll));
    record.shape = std::move(shape);
    record.body = std::move(body);
    record.moved = false;
    record.partsStale = false;
}

void RefreshStandingBounds(RagdollRecord& record) {
    // Worked out again only if a part moved since a query last had them worked out: the same bounds.
    if (record.partsStale)
        record.shape->recalculateLocalAabb();
    record.partsStale = false;
    record.moved = false;
}

void NameStruckParts(btCollisionWorld& world, const std::vector<btPersistentManifold*>& lookAhead) {
    for (btPersistentManifold* manifold : lookAhead) {
        // The fast body is the first of a look-ahead pair; its point holds where the sweep started, the
        // second's the swept sphere's centre at the hit.
        const btCollisionObject* struck = manifold->getBody1();
        if (static_cast<OwnerKind>(struck->getUserIndex()) != OwnerKind::Ragdoll)
            continue;
        const btScalar radius = manifold->getBody0()->getCcdSweptSphereRadius();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            btManifoldPoint& point = manifold->getContactPoint(j);
            if (point.m_index1 < 0)
                point.m_index1 =
                    StruckPart(world, const_cast<btCollisionObject&>(*struck), point.getPositionWorldOnA(),
                               point.getPositionWorldOnB(), point.m_normalWorldOnB, radius);
        }
    }
}

} // namespace Engine::PhysicsDetail
