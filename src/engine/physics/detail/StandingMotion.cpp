// The bones of standing ragdolls: fast bodies that meet them, and their own motion at each step.

#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

// A fast body meets what it would reach within a step by continuous collision, which passes over
// every body the fast one already touches, as a whole: the bones of a standing ragdoll that a fast
// body touched go back into the world each on its own for the next step, and stay so while it
// touches them, so that it goes on to meet each bone as a body of its own.
void PhysicsWorld::Impl::KeepApartFromFastBodies() {
    std::vector<RagdollRecord*> touched;
    auto ragdollOfObject = [](const btCollisionObject* object) -> RagdollRecord* {
        switch (static_cast<OwnerKind>(object->getUserIndex())) {
        case OwnerKind::Ragdoll:
            return static_cast<RagdollRecord*>(object->getUserPointer());
        case OwnerKind::Body:
            return static_cast<BodyRecord*>(object->getUserPointer())->ragdoll;
        default:
            return nullptr;
        }
    };
    auto fast = [](const btCollisionObject* object) {
        return !object->isStaticOrKinematicObject() && object->getCcdMotionThreshold() > 0.0f;
    };
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0)
            continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        RagdollRecord* ragdoll = fast(a) ? ragdollOfObject(b) : fast(b) ? ragdollOfObject(a) : nullptr;
        if (ragdoll && ragdoll->fastNear != stepCount + 1) {
            ragdoll->fastNear = stepCount + 1;
            touched.push_back(ragdoll);
        }
    }
    std::sort(touched.begin(), touched.end(),
              [](const RagdollRecord* x, const RagdollRecord* y) { return x->serial < y->serial; });
    for (RagdollRecord* ragdoll : touched)
        NotePending(*ragdoll);
}

// The library takes a kinematic body's motion at every step from where it was at the previous one;
// the bones of a standing ragdoll have it taken the same way, out of the world, their speeds worked
// out only when asked for. The bones moved at this step had it taken as they were moved.
void PhysicsWorld::Impl::TakeStandingMotion(float dt) {
    if (btFuzzyZero(dt))
        return;
    // Each bone's own motion: the order they are taken in makes no difference.
    std::erase_if(motionDue, [&](BodyRecord* bone) {
        if (bone->standing && !bone->motionSettled && bone->motionTakenAt != stepCount)
            TakeMotion(*bone, dt);
        const bool done = !bone->standing || bone->motionSettled;
        bone->motionListed = !done;
        return done;
    });
}

// Takes a standing bone's own motion at this step, while its body is at hand.
void PhysicsWorld::Impl::TakeMotion(BodyRecord& bone, float dt) {
    btRigidBody& body = *bone.body;
    const bool still = body.getInterpolationWorldTransform() == body.getWorldTransform();
    DeferMotion(bone, dt);
    bone.motionSettled = still;
    bone.motionTakenAt = stepCount;
}

// A standing bone whose own motion is to be taken at the next steps until it stays still.
void PhysicsWorld::Impl::NoteMotionDue(BodyRecord& bone) {
    if (bone.motionListed)
        return;
    bone.motionListed = true;
    motionDue.push_back(&bone);
}

} // namespace Engine
