// Queries: what overlaps a sphere, what a ray crosses.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/StandingRagdolls.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Scene.h"

namespace Engine {

using namespace PhysicsDetail;

// Before a query: what joined or left, and placements if any node moved since the library last
// matched the scene.
void PhysicsWorld::Impl::PrepareQuery() {
    if (Flush() || !InSync()) {
        ForgetLagging();
        SyncPlacements();
        // The parts' bounds, for the queries to pass over standing bodies they do not reach (the
        // broadphase takes them at the next step).
        for (RagdollRecord* record : movedRagdolls.Sorted())
            if (record->partsStale && !record->bones.empty()) {
                record->shape->recalculateLocalAabb();
                record->partsStale = false;
            }
        NoteSynced();
    }
}

// The objects whose bounds lag, in a fixed order, with their bounds: kept while nothing that could
// move them or change their shapes happens, so that the queries made between two steps (a bot's
// rays, one after another) do not each look them all up again.
const std::vector<MovedObject>& PhysicsWorld::Impl::LaggingObjects() {
    if (laggingKnown)
        return lagging;
    lagging.clear();
    for (const BodyRecord* record : laggingBodies.Sorted())
        if (record->inWorld)
            lagging.push_back(WithBounds(*record->body));
    for (const ColliderRecord* record : laggingColliders.Sorted())
        if (record->object)
            lagging.push_back(WithBounds(*record->object));
    for (const RagdollRecord* record : movedRagdolls.Sorted())
        if (record->moved && !record->bones.empty())
            lagging.push_back(WithBounds(*record->body));
    laggingKnown = true;
    return lagging;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius) {
    _impl->PrepareQuery();
    std::vector<Collider*> result;
    for (ColliderRecord* record : OverlapSphereRecords(_impl->world, center, radius, _impl->LaggingObjects()))
        result.push_back(record->collider);
    return result;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance) {
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f)
        return {};
    _impl->PrepareQuery();
    return RaycastColliders(_impl->world, origin, glm::normalize(direction), maxDistance,
                            _impl->LaggingObjects());
}

std::vector<RaycastHit> PhysicsWorld::PeekRaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                     float maxDistance) const {
    if (glm::length(direction) < 1e-6f || maxDistance <= 0.0f)
        return {};
    return RaycastColliders(_impl->world, origin, glm::normalize(direction), maxDistance, {});
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) {
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

} // namespace Engine
