/*
 * Keeps each joint's constraint in step with the two bodies it ties. A joint starts out waiting;
 * Settle gathers the waiting and stale joints, and Ensure builds, keeps or drops each constraint
 * by comparing the bodies' generations with those it was built from. Building links the joint
 * record into both body records, and Destroy undoes those links. ApplySwitches should follow
 * Settle, because a newly built constraint gets its enabled state there.
 */
#include "engine/physics/detail/JointUpkeep.h"

#include "engine/physics/detail/JointConstraints.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace Engine::PhysicsDetail {

namespace {

bool JoinedEarlier(const JointRecord* x, const JointRecord* y) {
    return x->serial < y->serial;
}

} // namespace

void JointUpkeep::Clear() {
    for (auto& record : _joints) {
        // The world holds a plain pointer to the constraint, so it is taken out before the record
        // that owns it is freed.
        if (record->constraint)
            _world.removeConstraint(record->constraint.get());
        PhysicsAccess::Record(*record->joint) = nullptr;
        PhysicsAccess::World(*record->joint) = nullptr;
    }
    _joints.clear();
    _waiting.clear();
    _stale.clear();
    _switchDue.clear();
}

JointRecord& JointUpkeep::Add(Joint& joint, uint32_t serial) {
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    record->serial = serial;
    record->slot = _joints.size();
    JointRecord& added = *record;
    _joints.push_back(std::move(record));
    Wait(added);
    return added;
}

// The record is freed here, so the caller's reference is dead afterwards. Its pointer is struck
// from all three work lists first, or a later Settle or ApplySwitches would follow it.
void JointUpkeep::Remove(JointRecord& record) {
    Destroy(record);
    std::erase(_waiting, &record);
    std::erase(_stale, &record);
    std::erase(_switchDue, &record);
    const size_t slot = record.slot;
    // The last record fills the gap: removing slot 1 of 4 moves the record from slot 3 to slot 1
    // and renumbers it.
    if (slot + 1 != _joints.size()) {
        std::swap(_joints[slot], _joints.back());
        _joints[slot]->slot = slot;
    }
    _joints.pop_back();
}

void JointUpkeep::BodyRebuilt(const BodyRecord& body) {
    _stale.insert(_stale.end(), body.joints.begin(), body.joints.end());
}

void JointUpkeep::BodyKindChanged(const BodyRecord& body) {
    _switchDue.insert(_switchDue.end(), body.joints.begin(), body.joints.end());
}

void JointUpkeep::BodyLeaving(const BodyRecord& body) {
    // JointsOf returns a copy, which matters because Destroy erases from body.joints during the
    // loop.
    for (JointRecord* joint : JointsOf(body)) {
        Destroy(*joint);
        Wait(*joint);
    }
}

void JointUpkeep::Settle() {
    // Any other joint is built from bodies that have not changed since, so looking at it would leave it
    // as it is.
    std::vector<JointRecord*> due;
    due.swap(_stale);
    due.insert(due.end(), _waiting.begin(), _waiting.end());
    std::sort(due.begin(), due.end(), JoinedEarlier);
    // A joint whose two bodies were both rebuilt is listed twice; sorting by serial has put the
    // copies side by side.
    due.erase(std::unique(due.begin(), due.end()), due.end());
    // Emptied before the loop, since Wait adds the joints that still lack a body back to this
    // list.
    _waiting.clear();
    for (JointRecord* joint : due) {
        // With the flag still set, Wait would return early and the joint would drop out of the
        // list for good.
        joint->waiting = false;
        Ensure(*joint);
        if (!joint->constraint)
            Wait(*joint);
    }
}

void JointUpkeep::SettleBody(const BodyRecord& body) {
    for (JointRecord* joint : JointsOf(body)) {
        Ensure(*joint);
        if (!joint->constraint)
            Wait(*joint);
    }
}

void JointUpkeep::ApplySwitches() {
    for (JointRecord* joint : _switchDue)
        if (joint->constraint)
            joint->constraint->setEnabled(!joint->a->applied.kinematic ||
                                          (joint->b && !joint->b->applied.kinematic));
    _switchDue.clear();
}

void JointUpkeep::Destroy(JointRecord& record) {
    if (!record.constraint)
        return;
    _world.removeConstraint(record.constraint.get());
    record.constraint.reset();
    for (BodyRecord* body : {record.a, record.b})
        if (body)
            std::erase(body->joints, &record);
    record.a = record.b = nullptr;
}

void JointUpkeep::Wait(JointRecord& record) {
    if (record.waiting)
        return;
    record.waiting = true;
    _waiting.push_back(&record);
}

// Builds the joint's constraint once both of its bodies are in the world, and again whenever either of
// them was rebuilt.
void JointUpkeep::Ensure(JointRecord& record) {
    Joint& joint = *record.joint;
    RigidBody* own = joint.Object().GetBehaviour<RigidBody>();
    BodyRecord* a = own ? PhysicsAccess::Record(*own) : nullptr;
    RigidBody* other = joint.connectedBody.Get();
    BodyRecord* b = other ? PhysicsAccess::Record(*other) : nullptr;
    // A named but absent connected body means waiting, while no connected body at all means the
    // joint is tied to the world. A joint from a body to itself gets no constraint.
    if (!a || !a->body || a == b || (other && (!b || !b->body))) {
        Destroy(record);
        return;
    }
    // Same bodies at the same generations: the frames still fit, so the constraint is kept.
    if (record.constraint && record.a == a && record.b == b && record.generationA == a->generation &&
        (!b || record.generationB == b->generation))
        return;
    Destroy(record);

    record.constraint = MakeConstraint(joint, *a->body, b ? b->body.get() : nullptr);
    record.a = a;
    record.b = b;
    a->joints.push_back(&record);
    if (b)
        b->joints.push_back(&record);
    record.generationA = a->generation;
    record.generationB = b ? b->generation : -1;
    // The library's flag disables collisions between the linked bodies, hence the negation.
    _world.addConstraint(record.constraint.get(), !joint.enableCollision);
    _switchDue.push_back(&record);
}

std::vector<JointRecord*> JointUpkeep::JointsOf(const BodyRecord& body) {
    std::vector<JointRecord*> tied = body.joints;
    std::sort(tied.begin(), tied.end(), JoinedEarlier);
    return tied;
}

} // namespace Engine::PhysicsDetail
