// The nodes' placements taken over by the library, and the broadphase's bounds refreshed.

#include "engine/physics/detail/WorldImpl.h"

#include "engine/physics/detail/StandingRagdolls.h"
#include "engine/scene/Scene.h"

namespace Engine {

using namespace PhysicsDetail;

// Only nodes that moved since the library last took them are looked at. Before a step (`step` its
// length, not zero) the standing bones that move have their motion at the step taken at once.
void PhysicsWorld::Impl::SyncPlacements(float step) {
    for (auto& record : bodies) {
        const SceneNode& node = *record->node;
        if (!MovedSinceLast(*record, node))
            continue;
        const Placement placement = NodePlacement(node);
        if (placement != record->last) {
            MoveBody(*record, placement, false);
            if (step != 0.0f && record->standing)
                TakeMotion(*record, step);
        } else {
            NoteLast(*record, node, placement);
        }
    }
    for (ColliderRecord* collider : statics) {
        const SceneNode& node = *collider->node;
        if (!MovedSinceLast(*collider, node))
            continue;
        const Placement placement = NodePlacement(node);
        if (placement != collider->last) {
            collider->object->setWorldTransform(ToBullet(VolumePlacement(*collider)));
            if (!collider->boundsLag)
                laggingColliders.Add(collider);
            collider->boundsLag = true;
        }
        NoteLast(*collider, node, placement);
    }
    passScene = FollowedScene();
    passVersion = passScene ? passScene->PlacementVersion() : 0;
}

// A kinematic body is led to the node's placement (the library derives its velocity from the
// move); a simulated one, and any teleport, jumps there.
void PhysicsWorld::Impl::MoveBody(BodyRecord& record, const Placement& node, bool teleport) {
    btRigidBody& body = *record.body;
    const btTransform transform = ToBullet(Compose(node, record.com));
    if (teleport || !record.applied.kinematic)
        TakeDeferredMotion(record);
    body.setWorldTransform(transform);
    if (teleport || !record.applied.kinematic) {
        body.setInterpolationWorldTransform(transform);
        body.activate(true);
    }
    if (teleport && record.applied.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (record.inWorld) {
        if (!record.boundsLag)
            laggingBodies.Add(&record);
        record.boundsLag = true;
    } else if (RagdollRecord* standing = record.standing) {
        standing->shape->updateChildTransform(record.part, transform, false);
        if (!standing->moved)
            movedRagdolls.Add(standing);
        standing->moved = true;
        standing->partsStale = true;
        NoteMotionDue(record);
    }
    record.motionSettled = false;
    NoteLast(record, *record.node, node);
}

// Bounds in the broadphase are refreshed only at steps, all at once in a fixed order, however often
// and whenever the nodes moved in between: the broadphase then holds at every step what it would
// have held without the queries made between steps, and the run plays the same with them as
// without. Queries meanwhile look at the objects whose bounds lag directly.
void PhysicsWorld::Impl::RefreshBounds() {
    for (BodyRecord* record : laggingBodies.Take()) {
        record->boundsLag = false;
        if (record->inWorld)
            world.updateSingleAabb(record->body.get());
    }
    for (ColliderRecord* record : laggingColliders.Take()) {
        record->boundsLag = false;
        if (record->object)
            world.updateSingleAabb(record->object.get());
    }
    for (RagdollRecord* record : movedRagdolls.Take())
        if (record->moved && !record->bones.empty()) {
            RefreshStandingBounds(*record);
            world.updateSingleAabb(record->body.get());
        }
}

} // namespace Engine
