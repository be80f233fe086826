#include "engine/physics/detail/PhysicsQueries.h"

#include "engine/math/Math.h"
#include "engine/physics/detail/BulletConvert.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(const btCollisionObject& query) : query(query) {}
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int firstIndex, const btCollisionObjectWrapper* second, int,
                             int secondIndex) override {
        // Closest points of shapes that are apart come too; only touching or overlapping ones count.
        if (point.getDistance() > 0.0f)
            return 0.0f;
        if (first->getCollisionObject() == &query)
            hits.push_back({second->getCollisionObject(), secondIndex});
        else
            hits.push_back({first->getCollisionObject(), firstIndex});
        return 0.0f;
    }

    const btCollisionObject& query;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
};

struct RayCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 normal;
    };
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A compound's part is told by its child index.
        hits.push_back({result.m_collisionObject,
                        result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1,
                        float(result.m_hitFraction), normal});
        m_collisionObject = result.m_collisionObject;
        // Keep the full length so that every crossing is reported.
        return m_closestHitFraction;
    }
    std::vector<Hit> hits;
};

} // namespace

std::vector<ColliderRecord*> OverlapSphereRecords(btCollisionWorld& world, const glm::vec3& center,
                                                  float radius,
                                                  const std::vector<const btCollisionObject*>& moved) {
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCallback callback(query);
    world.contactTest(&query, callback);
    const btVector3 reach(radius, radius, radius);
    for (const btCollisionObject* object : moved) {
        btVector3 low, high;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
        if (TestAabbAgainstAabb2(low, high, ToBullet(center) - reach, ToBullet(center) + reach))
            world.contactPairTest(&query, const_cast<btCollisionObject*>(object), callback);
    }

    std::vector<ColliderRecord*> found;
    for (const auto& [object, child] : callback.hits)
        if (ColliderRecord* record = ColliderOf(object, child))
            found.push_back(record);
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<RaycastHit> RaycastColliders(const btCollisionWorld& world, const glm::vec3& origin,
                                         const glm::vec3& direction, float maxDistance,
                                         const std::vector<const btCollisionObject*>& moved) {
    RayCallback callback;
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * maxDistance);
    world.rayTest(from, to, callback);
    const btTransform fromPlace(btQuaternion::getIdentity(), from), toPlace(btQuaternion::getIdentity(), to);
    for (const btCollisionObject* object : moved) {
        btVector3 low, high, normal;
        btScalar along = 1.0f;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), low, high);
        if (btRayAabb(from, to, low, high, along, normal))
            btCollisionWorld::rayTestSingle(fromPlace, toPlace, const_cast<btCollisionObject*>(object),
                                            object->getCollisionShape(), object->getWorldTransform(),
                                            callback);
    }
    std::vector<RaycastHit> result;
    for (const RayCallback::Hit& hit : callback.hits) {
        const ColliderRecord* record = ColliderOf(hit.object, hit.child);
        if (!record)
            continue;
        const float distance = hit.fraction * maxDistance;
        auto same = std::find_if(result.begin(), result.end(),
                                 [&](const RaycastHit& known) { return known.collider == record->collider; });
        if (same != result.end() && same->distance <= distance)
            continue;
        const RaycastHit found{record->collider, origin + direction * distance,
                               Math::Normalized(FromBullet(hit.normal)), distance};
        if (same != result.end())
            *same = found;
        else
            result.push_back(found);
    }
    std::sort(result.begin(), result.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return result;
}

} // namespace Engine::PhysicsDetail
