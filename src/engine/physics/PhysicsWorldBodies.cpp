// Bodies, colliders and joints joining and leaving the world, and code setting their fields.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/Waking.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Lists a body's or collider's record, once until the next step takes it over, as one whose fields were set.
template <class Record> void ListFieldsSet(Record* record, std::vector<Record*>& list) {
    // A null record means the object is not in the world, so there is nothing to list. The flag
    // stands for being on the list and saves a search: three fields set between two steps give one
    // entry.
    if (!record || record->fieldsSet)
        return;
    record->fieldsSet = true;
    list.push_back(record);
}

} // namespace

void PhysicsWorld::Add(RigidBody& body) {
    if (PhysicsAccess::Record(body))
        return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidBody = &body;
    record->node = &body.Node();
    // Bodies and colliders draw their serials from the same counter, so no two records of either
    // kind share a number.
    record->serial = _impl->nextSerial++;
    PhysicsAccess::Record(body) = record.get();
    PhysicsAccess::World(body) = this;
    // The lists keep plain pointers while `bodies` takes ownership below. Moving the unique_ptr
    // does not move the record itself, so these pointers hold until Remove erases them.
    _impl->joinedBodies.push_back(record.get());
    _impl->dirtyShapes.push_back(record.get());
    _impl->bodies.push_back(std::move(record));
    // Colliders below this object may now have this body as their nearest one, so their owner has
    // to be worked out again.
    _impl->UnsettleBelow(body.Object());
    _impl->bodiesJoined = true;
    _impl->structureDirty = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
    BodyRecord* record = PhysicsAccess::Record(body);
    if (!record)
        return;
    _impl->ForgetLagging();
    if (RagdollRecord* standing = record->standing) {
        _impl->Dissolve(*standing);
        _impl->NotePending(*standing);
    }
    if (RagdollRecord* ragdoll = record->ragdoll) {
        --ragdoll->members;
        _impl->NotePending(*ragdoll);
    }
    // Joints are dealt with while the Bullet body still exists, since a Bullet constraint refers
    // to the bodies it joins.
    _impl->joints.BodyLeaving(*record);
    // Its colliders become static (or join a body above) at the next flush.
    for (ColliderRecord* collider : record->colliders) {
        collider->owner = nullptr;
        _impl->unsettled.push_back(collider);
    }
    // Neighbours are woken before the body goes, as they are found through their contact with it.
    // A sleeping body that rested on this one would otherwise stay hanging in the air.
    _impl->bodiesLeft = true;
    if (record->inWorld)
        WakeTouching(_impl->world, *record->body);
    _impl->RemoveFromWorld(*record);
    // Every list that may hold the plain pointer has to drop it before the record is destroyed by
    // the erase from `bodies` below; `record` must not be used after that.
    std::erase(_impl->writeOrder, record);
    std::erase(_impl->joinedBodies, record);
    std::erase(_impl->dirtyShapes, record);
    std::erase(_impl->motionDue, record);
    if (record->fieldsSet)
        std::erase(_impl->setBodies, record);
    _impl->laggingBodies.Forget(record);
    std::erase_if(_impl->bodies,
                  [&](const std::unique_ptr<BodyRecord>& known) { return known.get() == record; });
    // Out of the world, the body no longer tells it of its fields (and may outlive it).
    PhysicsAccess::Record(body) = nullptr;
    PhysicsAccess::World(body) = nullptr;
    _impl->structureDirty = true;
}

void PhysicsWorld::Add(Collider& collider) {
    if (PhysicsAccess::Record(collider))
        return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->node = &collider.Node();
    record->serial = _impl->nextSerial++;
    PhysicsAccess::Record(collider) = record.get();
    PhysicsAccess::World(collider) = this;
    _impl->unsettled.push_back(record.get());
    _impl->colliders.push_back(std::move(record));
    _impl->structureDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderRecord* record = PhysicsAccess::Record(collider);
    if (!record)
        return;
    _impl->ForgetLagging();
    // A static collider has a collision object of its own, while one that is part of a body
    // touches others through that body's object. A collider that has neither yet has nobody to
    // wake.
    if (record->object)
        WakeTouching(_impl->world, *record->object);
    else if (record->owner && record->owner->inWorld)
        WakeTouching(_impl->world, *record->owner->body);
    _impl->RemoveStatic(*record);
    // The body's shape refers to this collider's shape, so the body is rebuilt before it goes.
    if (BodyRecord* owner = record->owner) {
        // The collider leaves the owner's list first so that the rebuild passes it over: a body
        // with three colliders is built again from the remaining two.
        std::erase(owner->colliders, record);
        record->owner = nullptr;
        _impl->BuildBody(*owner);
        _impl->joints.SettleBody(*owner);
    }
    std::erase(_impl->unsettled, record);
    // The flag tells whether the record is on this list, so the search is skipped for colliders
    // whose fields were not set.
    if (record->fieldsSet)
        std::erase(_impl->setColliders, record);
    _impl->laggingColliders.Forget(record);
    std::erase_if(_impl->colliders,
                  [&](const std::unique_ptr<ColliderRecord>& known) { return known.get() == record; });
    PhysicsAccess::Record(collider) = nullptr;
    PhysicsAccess::World(collider) = nullptr;
    _impl->structureDirty = true;
}

void PhysicsWorld::Add(Joint& joint) {
    if (PhysicsAccess::Record(joint))
        return;
    // Joint records are created and owned by `joints`, unlike those of bodies and colliders, and
    // are numbered by a counter of their own.
    PhysicsAccess::Record(joint) = &_impl->joints.Add(joint, _impl->nextJointSerial++);
    PhysicsAccess::World(joint) = this;
    _impl->jointsJoined = true;
    _impl->structureDirty = true;
}

void PhysicsWorld::Remove(Joint& joint) {
    JointRecord* record = PhysicsAccess::Record(joint);
    if (!record)
        return;
    _impl->joints.Remove(*record);
    PhysicsAccess::Record(joint) = nullptr;
}

void PhysicsWorld::FieldsSet(RigidBody& body) {
    ListFieldsSet(PhysicsAccess::Record(body), _impl->setBodies);
}

void PhysicsWorld::FieldsSet(Collider& collider) {
    ListFieldsSet(PhysicsAccess::Record(collider), _impl->setColliders);
}

} // namespace Engine
