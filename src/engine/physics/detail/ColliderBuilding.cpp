// Static colliders, and the shapes of every collider.

#include "engine/physics/detail/WorldImpl.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

// Ownership: the nearest body on the collider's object or above it.
BodyRecord* PhysicsWorld::Impl::FindOwner(const Collider& collider) {
    for (const SceneNode* node = &collider.Node(); node; node = node->Parent())
        if (RigidBody* body = node->Object().GetBehaviour<RigidBody>())
            if (BodyRecord* record = PhysicsAccess::Record(*body))
                return record;
    return nullptr;
}

void PhysicsWorld::Impl::BuildColliderShape(ColliderRecord& record) {
    record.builtSpec = record.collider->Shape();
    record.builtScale = record.node->LossyScale();
    record.builtLayer = record.collider->layer;
    record.shape = MakeShape(record.builtSpec, record.builtScale);
}

// With checkScale false the node's scale in the world is known to be unchanged since the build.
bool PhysicsWorld::Impl::ColliderChanged(const ColliderRecord& record, bool checkScale) {
    return record.collider->Shape() != record.builtSpec || record.collider->layer != record.builtLayer ||
           (checkScale && record.node->LossyScale() != record.builtScale);
}

void PhysicsWorld::Impl::RemoveStatic(ColliderRecord& record) {
    if (!record.object)
        return;
    world.removeCollisionObject(record.object.get());
    record.object.reset();
    statics.erase(std::lower_bound(statics.begin(), statics.end(), &record, MadeEarlier<ColliderRecord>));
}

void PhysicsWorld::Impl::BuildStatic(ColliderRecord& record) {
    if (record.object)
        world.removeCollisionObject(record.object.get());
    else
        statics.insert(std::upper_bound(statics.begin(), statics.end(), &record, MadeEarlier<ColliderRecord>),
                       &record);
    BuildColliderShape(record);
    record.object = std::make_unique<btCollisionObject>();
    record.object->setCollisionShape(record.shape.get());
    record.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Static colliders count as asleep, so that a body asleep on one costs the narrowphase nothing.
    record.object->forceActivationState(ISLAND_SLEEPING);
    record.object->setUserPointer(&record);
    record.object->setUserIndex(static_cast<int>(OwnerKind::StaticCollider));
    record.object->setWorldTransform(ToBullet(VolumePlacement(record)));
    NoteLast(record, *record.node, NodePlacement(*record.node));
    world.addCollisionObject(record.object.get(), GroupOf(record.builtLayer), MaskOf(record.builtLayer));
}

} // namespace Engine
