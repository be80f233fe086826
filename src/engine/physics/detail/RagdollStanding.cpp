// Standing ragdolls: while every bone of a connected ragdoll is kinematic, the bones are the parts
// of one kinematic body (see RagdollRecord). Any change to a bone's settings, shape or membership
// puts the bones back into the world each on its own; whether they may stand as one again is looked
// at before the next step.

#include "engine/physics/detail/WorldImpl.h"

#include "engine/physics/Ragdoll.h"
#include "engine/physics/detail/StandingRagdolls.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

RagdollRecord& PhysicsWorld::Impl::RecordOf(const Ragdoll& ragdoll) {
    auto [entry, added] = ragdollOf.emplace(&ragdoll, nullptr);
    if (added) {
        ragdolls.push_back(std::make_unique<RagdollRecord>());
        entry->second = ragdolls.back().get();
        entry->second->key = &ragdoll;
        entry->second->serial = nextSerial++;
    }
    RagdollRecord& record = *entry->second;
    if (record.ragdoll.Get() != &ragdoll) {
        // A ragdoll made where a removed one was.
        Dissolve(record);
        record.ragdoll = const_cast<Ragdoll*>(&ragdoll);
    }
    return record;
}

void PhysicsWorld::Impl::NotePending(RagdollRecord& record) {
    if (record.pending)
        return;
    record.pending = true;
    pendingRagdolls.push_back(&record);
}

void PhysicsWorld::Impl::NoteRagdollOf(const BodyRecord& bone) {
    if (const Ragdoll* ragdoll = bone.rigidBody->Object().GetBehaviourInParents<Ragdoll>())
        NotePending(RecordOf(*ragdoll));
}

// The bones that may stand as one body now, in bone order; none when they may not.
std::vector<BodyRecord*> PhysicsWorld::Impl::StandingBones(RagdollRecord& record) const {
    const Ragdoll* ragdoll = record.ragdoll.Get();
    if (!ragdoll || !ragdoll->IsConnected() || record.fastNear == stepCount)
        return {};
    std::vector<BodyRecord*> bones;
    for (RigidBody* rigidBody : ragdoll->Bones()) {
        BodyRecord* bone = PhysicsAccess::Record(*rigidBody);
        if (!bone || !bone->body || bone->shapeDirty || bone->colliders.size() != 1 ||
            !bone->applied.kinematic || SettingsOf(*rigidBody) != bone->applied ||
            (bone->standing ? bone->standing != &record : !bone->inWorld) ||
            (!bones.empty() && bone->layer != bones.front()->layer) ||
            rigidBody->Object().GetBehaviourInParents<Ragdoll>() != ragdoll)
            return {};
        bones.push_back(bone);
    }
    if (bones.size() < 2)
        return {};
    return bones;
}

void PhysicsWorld::Impl::Stand(RagdollRecord& record, std::vector<BodyRecord*> bones) {
    record.bones = std::move(bones);
    for (size_t i = 0; i < record.bones.size(); ++i) {
        BodyRecord& bone = *record.bones[i];
        RemoveFromWorld(bone);
        bone.standing = &record;
        if (bone.ragdoll != &record) {
            if (bone.ragdoll)
                --bone.ragdoll->members;
            ++record.members;
            bone.ragdoll = &record;
        }
        bone.part = int(i);
        bone.motionSettled = false;
        NoteMotionDue(bone);
        // As the library marks a kinematic body at every step: in no island.
        bone.body->setIslandTag(-1);
        bone.body->setCompanionId(-2);
    }
    BuildStandingBody(record);
    const Layer layer = record.bones.front()->layer;
    world.addRigidBody(record.body.get(), GroupOf(layer), MaskOf(layer));
}

void PhysicsWorld::Impl::Dissolve(RagdollRecord& record) {
    if (record.bones.empty())
        return;
    world.removeRigidBody(record.body.get());
    std::vector<BodyRecord*> bones;
    bones.swap(record.bones);
    record.body.reset();
    record.shape.reset();
    record.moved = false;
    for (BodyRecord* bone : bones) {
        TakeDeferredMotion(*bone);
        bone->standing = nullptr;
        bone->part = -1;
    }
    for (BodyRecord* bone : bones)
        ApplySettings(*bone, true);
}

void PhysicsWorld::Impl::SettleRagdolls() {
    if (pendingRagdolls.empty())
        return;
    std::vector<RagdollRecord*> pending;
    pending.swap(pendingRagdolls);
    bool forget = false;
    for (RagdollRecord* record : pending) {
        record->pending = false;
        if (record->fastNear == stepCount) {
            // Looked at again once the fast body has gone by.
            Dissolve(*record);
            NotePending(*record);
            continue;
        }
        std::vector<BodyRecord*> bones = StandingBones(*record);
        if (!bones.empty() && bones == record->bones)
            continue;
        Dissolve(*record);
        if (!bones.empty())
            Stand(*record, std::move(bones));
        forget = forget || !record->ragdoll;
    }
    if (!forget)
        return;
    std::erase_if(ragdolls, [&](const std::unique_ptr<RagdollRecord>& record) {
        if (record->ragdoll || record->members > 0 || record->pending)
            return false;
        ragdollOf.erase(record->key);
        movedRagdolls.Forget(record.get());
        return true;
    });
}

} // namespace Engine
