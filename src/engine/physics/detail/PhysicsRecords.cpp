/*
 * Leads from library collision objects back to the engine's records, and puts off working out the
 * speeds of standing bones. DeferMotion notes where a bone's step began and ended;
 * TakeDeferredMotion later replays that step through the library to get the speeds.
 */
#include "engine/physics/detail/PhysicsRecords.h"

#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>
#include <cstring>

namespace Engine::PhysicsDetail {

ColliderRecord* ColliderOf(const btCollisionObject* object, int child) {
    if (!object)
        return nullptr;
    switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Body: {
        auto* body = static_cast<BodyRecord*>(object->getUserPointer());
        if (body->colliders.empty())
            return nullptr;
        // The child index names a collider only for a compound; a body with a single collider's
        // shape ignores it.
        if (body->compound && child >= 0 && child < int(body->colliders.size()))
            return body->colliders[child];
        return body->colliders.front();
    }
    case OwnerKind::Ragdoll: {
        const auto* ragdoll = static_cast<const RagdollRecord*>(object->getUserPointer());
        if (child < 0 || child >= int(ragdoll->bones.size()))
            return nullptr;
        return ragdoll->bones[child]->colliders.front();
    }
    case OwnerKind::StaticCollider:
        return static_cast<ColliderRecord*>(object->getUserPointer());
    case OwnerKind::None:
        break;
    }
    return nullptr;
}

static_assert(sizeof(btTransform) == sizeof(BodyRecord::motionFrom));

void DeferMotion(BodyRecord& bone, float dt) {
    btRigidBody& body = *bone.body;
    std::memcpy(bone.motionFrom, &body.getInterpolationWorldTransform(), sizeof(btTransform));
    // The interpolation transform now holds the step's end. A second deferral therefore replaces
    // the first, and only the latest step counts.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    bone.motionStep = dt;
    bone.motionDeferred = true;
}

void TakeDeferredMotion(BodyRecord& bone) {
    if (!bone.motionDeferred)
        return;
    bone.motionDeferred = false;
    // The library's own step from the two places, with the body put back where it is now.
    btRigidBody& body = *bone.body;
    const btTransform now = body.getWorldTransform();
    const btTransform stepEnd = body.getInterpolationWorldTransform();
    btTransform stepStart;
    std::memcpy(static_cast<void*>(&stepStart), bone.motionFrom, sizeof(btTransform));
    body.setInterpolationWorldTransform(stepStart);
    body.setWorldTransform(stepEnd);
    // Derives the speeds from the interpolation transform to the world transform: 0.1 units over a
    // step of 0.02 gives 5 units per second. That is why both were set to the step's ends above.
    body.saveKinematicState(bone.motionStep);
    body.setWorldTransform(now);
}

SceneObject& ObjectOf(const ColliderRecord& record) {
    return record.owner ? record.owner->rigidBody->Object() : record.collider->Object();
}

} // namespace Engine::PhysicsDetail
