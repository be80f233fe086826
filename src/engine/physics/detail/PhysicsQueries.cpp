/*
 * Answers sphere overlaps and ray casts in two passes: the library's own query through its
 * broadphase, then a direct test of the objects the caller lists as moved, whose broadphase bounds
 * may be out of date. Both passes feed one callback that gathers raw hits as an object and a child
 * index. ColliderOf then turns each hit into a collider record, and repeats are merged, so an
 * object found by both passes does no harm.
 */
#include "engine/physics/detail/PhysicsQueries.h"

#include "engine/math/Math.h"
#include "engine/physics/detail/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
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
        // The library may hand over the query sphere on either side of the pair; the hit is the
        // other side, with that side's index.
        if (first->getCollisionObject() == &query)
            hits.push_back({second->getCollisionObject(), secondIndex});
        else
            hits.push_back({first->getCollisionObject(), firstIndex});
        return 0.0f;
    }

    const btCollisionObject& query;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
};

// A compound without a bounds tree over its parts (a standing bandit) would have every part tested
// precisely against every ray that reaches its bounds. The parts are tested here in part order, as
// the library would, but only those whose own bounds the ray crosses: a part it misses could not be
// hit, so the same hits come in the same order.
bool UntreedCompound(const btCollisionShape& shape) {
    return shape.isCompound() && !static_cast<const btCompoundShape&>(shape).getDynamicAabbTree();
}

// Reports a part's hit to the caller's callback, naming the part by its index.
struct PartResult : btCollisionWorld::RayResultCallback {
    // Starting from the outer callback's fraction and flags makes the part's test cut off and
    // filter hits just as a direct test with the outer callback would.
    PartResult(int part, btCollisionWorld::RayResultCallback& outer) : part(part), outer(outer) {
        m_closestHitFraction = outer.m_closestHitFraction;
        m_flags = outer.m_flags;
    }
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = -1;
        shapeInfo.m_triangleIndex = part;
        // Shape info that came with the result is kept. Otherwise the part index goes in as the
        // triangle index, which is where RayCallback looks for a compound's child.
        if (!result.m_localShapeInfo)
            result.m_localShapeInfo = &shapeInfo;
        const btScalar fraction = outer.addSingleResult(result, normalInWorldSpace);
        // The outer callback may have shortened the ray, so its limit is copied back for further
        // hits on this part.
        m_closestHitFraction = outer.m_closestHitFraction;
        return fraction;
    }
    int part;
    btCollisionWorld::RayResultCallback& outer;
};

// A part's bounds are widened a little, so that a ray grazing one is still tested precisely.
constexpr btScalar PartBoundsSlack = 0.01f;

void RaycastParts(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                  btCollisionWorld::RayResultCallback& callback) {
    const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
    const btVector3 slack(PartBoundsSlack, PartBoundsSlack, PartBoundsSlack);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* shape = compound.getChildShape(i);
        // Child transforms are relative to the compound, so the part's place in the world is the
        // object's transform times the child's.
        const btTransform place = object.getWorldTransform() * compound.getChildTransform(i);
        btVector3 low, high, normal;
        // In units of the ray's length: 1 is its far end, so a box beyond `to` does not count. It
        // is set afresh for each part because btRayAabb writes to it.
        btScalar along = 1.0f;
        shape->getAabb(place, low, high);
        if (!btRayAabb(from.getOrigin(), to.getOrigin(), low - slack, high + slack, along, normal))
            continue;
        const btCollisionObjectWrapper part(nullptr, shape, &object, place, -1, i);
        PartResult result(i, callback);
        btCollisionWorld::rayTestSingleInternal(from, to, &part, result);
    }
}

// The route for moved objects, which are tested without the broadphase. It makes the same choice
// as RayCallback::needsCollision, so a compound reports its parts the same way in both passes.
void RaycastObject(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& callback) {
    if (UntreedCompound(*object.getCollisionShape()))
        RaycastParts(from, to, object, callback);
    else
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(), callback);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int child;
        float fraction;
        btVector3 normal;
    };
    RayCallback(const btVector3& from, const btVector3& to)
        : from(btQuaternion::getIdentity(), from), to(btQuaternion::getIdentity(), to) {}
    // The world's ray test asks here before testing an object: compounds without a bounds tree are
    // tested here, part by part, and the world passes over them.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!UntreedCompound(*object.getCollisionShape()))
            return true;
        // The library declares this hook const, but testing the parts here adds to `hits`, hence
        // the cast.
        RaycastParts(from, to, object, *const_cast<RayCallback*>(this));
        // Returning true as well would have the world test the compound a second time.
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // The hit normal may come in the object's space; it is rotated into the world here so that
        // stored hits are all alike.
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
    btTransform from, to;
    std::vector<Hit> hits;
};

} // namespace

// The bounds are worked out from the shape at the object's present transform, not read from the
// broadphase. They are a snapshot: if the object moves again, they must be taken anew.
MovedObject WithBounds(const btCollisionObject& object) {
    MovedObject moved{&object, {}, {}};
    object.getCollisionShape()->getAabb(object.getWorldTransform(), moved.low, moved.high);
    return moved;
}

std::vector<ColliderRecord*> OverlapSphereRecords(btCollisionWorld& world, const glm::vec3& center,
                                                  float radius, const std::vector<MovedObject>& moved) {
    // A zero or negative radius still gives a tiny sphere, so the query then acts as a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    OverlapCallback callback(query);
    world.contactTest(&query, callback);
    const btVector3 reach(radius, radius, radius);
    // The box around the sphere weeds out distant objects before the costlier pair test.
    for (const MovedObject& object : moved)
        if (TestAabbAgainstAabb2(object.low, object.high, ToBullet(center) - reach, ToBullet(center) + reach))
            world.contactPairTest(&query, const_cast<btCollisionObject*>(object.object), callback);

    std::vector<ColliderRecord*> found;
    for (const auto& [object, child] : callback.hits)
        if (ColliderRecord* record = ColliderOf(object, child))
            found.push_back(record);
    // One collider can give several contact points and may be found by both passes. Sorting by
    // serial sets the joining order and also brings the repeats together, which std::unique relies
    // on.
    std::sort(found.begin(), found.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<RaycastHit> RaycastColliders(const btCollisionWorld& world, const glm::vec3& origin,
                                         const glm::vec3& direction, float maxDistance,
                                         const std::vector<MovedObject>& moved) {
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + direction * maxDistance);
    RayCallback callback(from, to);
    world.rayTest(from, to, callback);
    for (const MovedObject& object : moved) {
        btVector3 normal;
        btScalar along = 1.0f;
        // The ray is tested against the fresh bounds first, so the exact test runs only for moved
        // objects it can reach.
        if (btRayAabb(from, to, object.low, object.high, along, normal))
            RaycastObject(callback.from, callback.to, *object.object, callback);
    }
    std::vector<RaycastHit> result;
    for (const RayCallback::Hit& hit : callback.hits) {
        const ColliderRecord* record = ColliderOf(hit.object, hit.child);
        if (!record)
            continue;
        // The fraction runs from 0 to 1 along the ray: 0.25 of a 40 unit cast is a distance of 10.
        // This holds because `direction` has unit length.
        const float distance = hit.fraction * maxDistance;
        auto same = std::find_if(result.begin(), result.end(),
                                 [&](const RaycastHit& known) { return known.collider == record->collider; });
        // Keeps the nearest crossing per collider: after a hit at 12, one at 8 replaces it, while
        // after 8 one at 12 is skipped.
        if (same != result.end() && same->distance <= distance)
            continue;
        const RaycastHit found{record->collider, origin + direction * distance,
                               Math::Normalized(FromBullet(hit.normal)), distance};
        if (same != result.end())
            *same = found;
        else
            result.push_back(found);
    }
    // Hits arrive in the order they were tested, not by distance. Colliders at equal distances
    // come out in no fixed order.
    std::sort(result.begin(), result.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return result;
}

} // namespace Engine::PhysicsDetail
