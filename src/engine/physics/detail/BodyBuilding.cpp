// Bodies: their shapes, frames and settings as the library holds them.

#include "engine/physics/detail/WorldImpl.h"

#include "engine/physics/Ragdoll.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace PhysicsDetail;

namespace {

constexpr float MinDynamicMass = 1e-4f;
// A simulated body that stays below both speeds for two seconds falls asleep. The turning speed is
// above the library's usual one because a lying ragdoll's arm, pressed between its body and the
// ground, twitches at up to two radians a second and would keep the whole ragdoll awake for good.
constexpr float SleepSpeed = 0.8f;
constexpr float SleepTurnSpeed = 2.0f;
// The bones of a fallen ragdoll sleep sooner: below these speeds for half a second (their rest counts
// four times as fast as the library's two seconds). A corpse lying that still only settles further;
// awake, the bandits lying about were most of a level's physics time.
constexpr float BoneSleepSpeed = 1.2f;
constexpr float BoneSleepTurnSpeed = 3.0f;
constexpr float LibraryRestSeconds = 2.0f;
constexpr float BoneRestSeconds = 0.5f;

float DampingFactor(float perSecond) {
    // The library scales velocity by (1 - d) per second; per-second drag k means exp(-k).
    return 1.0f - std::exp(-std::max(perSecond, 0.0f));
}

} // namespace

// (Re)builds the body's shape and frame from its colliders; velocities are kept.
void PhysicsWorld::Impl::BuildBody(BodyRecord& record) {
    // The standing body holds the bone's shape, which may be replaced here.
    if (record.standing)
        Dissolve(*record.standing);
    const Placement node = NodePlacement(*record.node);
    const Placement toLocal = Inverse(node);
    std::vector<Placement> children;
    for (ColliderRecord* collider : record.colliders) {
        if (!collider->shape || ColliderChanged(*collider))
            BuildColliderShape(*collider);
        children.push_back(Compose(toLocal, VolumePlacement(*collider)));
    }

    std::unique_ptr<btCollisionShape> ownShape;
    btCollisionShape* shape = nullptr;
    btVector3 unitInertia(0.1f, 0.1f, 0.1f);
    record.compound = false;
    if (record.colliders.empty()) {
        ownShape = std::make_unique<btEmptyShape>();
        shape = ownShape.get();
        record.com = Placement{};
    } else if (record.colliders.size() == 1) {
        shape = record.colliders.front()->shape.get();
        shape->calculateLocalInertia(1.0f, unitInertia);
        record.com = children.front();
    } else {
        btCompoundShape placed(false, int(children.size()));
        std::vector<btScalar> masses;
        float total = 0.0f;
        for (size_t i = 0; i < children.size(); ++i) {
            placed.addChildShape(ToBullet(children[i]), record.colliders[i]->shape.get());
            const ColliderRecord& collider = *record.colliders[i];
            masses.push_back(std::max(ShapeVolume(collider.builtSpec, collider.builtScale), 1e-9f));
            total += masses.back();
        }
        for (btScalar& mass : masses)
            mass /= total;
        btTransform principal;
        placed.calculatePrincipalAxisTransform(masses.data(), principal, unitInertia);
        record.com = FromBullet(principal);
        const Placement fromCom = Inverse(record.com);
        auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
        for (size_t i = 0; i < children.size(); ++i)
            compound->addChildShape(ToBullet(Compose(fromCom, children[i])),
                                    record.colliders[i]->shape.get());
        shape = compound.get();
        ownShape = std::move(compound);
        record.compound = true;
    }
    record.unitInertia = FromBullet(unitInertia);
    record.layer = record.colliders.empty() ? Layer::Default : record.colliders.front()->builtLayer;

    const btTransform transform = ToBullet(Compose(node, record.com));
    if (!record.body) {
        // The bones of a connected ragdoll follow their nodes from the start.
        const Ragdoll* ragdoll = record.rigidBody->Object().GetBehaviourInParents<Ragdoll>();
        if (ragdoll && ragdoll->IsConnected())
            record.rigidBody->isKinematic = true;
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, unitInertia);
        info.m_startWorldTransform = transform;
        record.body = std::make_unique<btRigidBody>(info);
        record.body->setUserPointer(&record);
        record.body->setUserIndex(static_cast<int>(OwnerKind::Body));
    } else {
        RemoveFromWorld(record);
        record.body->setCollisionShape(shape);
    }
    record.body->setWorldTransform(transform);
    record.body->setInterpolationWorldTransform(transform);
    record.ownShape = std::move(ownShape);
    NoteLast(record, *record.node, node);
    record.shapeDirty = false;
    ++record.generation;
    joints.BodyRebuilt(record);
    ApplySettings(record, true);
    NoteRagdollOf(record);
}

// After a step: a fallen bone that was below its sleeping speeds at the step (its time at rest grew)
// has that time grow faster.
void PhysicsWorld::Impl::HastenBonesRest(float dt) {
    const float extra = dt * (LibraryRestSeconds / BoneRestSeconds - 1.0f);
    for (const auto& record : bodies) {
        if (!record->ragdoll || !record->inWorld || record->applied.kinematic)
            continue;
        btRigidBody& body = *record->body;
        if (body.isActive() && body.getDeactivationTime() > 0.0f)
            body.setDeactivationTime(body.getDeactivationTime() + extra);
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& record) {
    if (!record.inWorld)
        return;
    world.removeRigidBody(record.body.get());
    record.inWorld = false;
}

// Takes over the body's fields; switching between kinematic and simulated re-enters the body so
// that the library finds its pairs again.
void PhysicsWorld::Impl::ApplySettings(BodyRecord& record, bool force) {
    const BodySettings settings = SettingsOf(*record.rigidBody);
    if (!force && (record.inWorld || record.standing) && settings == record.applied)
        return;
    // The bones of a standing ragdoll go back into the world each on its own, this one with its
    // new settings.
    if (record.standing) {
        Dissolve(*record.standing);
        return;
    }
    const bool becameKinematic = settings.kinematic && !record.applied.kinematic;
    btRigidBody& body = *record.body;
    RemoveFromWorld(record);

    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (settings.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        if (becameKinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        const float mass = std::max(settings.mass, MinDynamicMass);
        body.setMassProps(mass, ToBullet(record.unitInertia * mass));
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0.0f);
        if (record.ragdoll)
            body.setSleepingThresholds(BoneSleepSpeed, BoneSleepTurnSpeed);
        else
            body.setSleepingThresholds(SleepSpeed, SleepTurnSpeed);
    }
    body.updateInertiaTensor();
    body.setDamping(DampingFactor(settings.drag), DampingFactor(settings.angularDrag));
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!settings.gravity)
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);

    float inner = 0.0f;
    for (const ColliderRecord* collider : record.colliders) {
        const float radius = InnerRadius(collider->builtSpec, collider->builtScale);
        inner = inner == 0.0f ? radius : std::min(inner, radius);
    }
    if (settings.continuous && inner > 0.0f) {
        body.setCcdMotionThreshold(inner * 0.5f);
        body.setCcdSweptSphereRadius(inner * 0.95f);
    } else {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
    }

    world.addRigidBody(&body, GroupOf(record.layer), MaskOf(record.layer));
    body.setGravity(settings.gravity && !settings.kinematic ? ToBullet(gravity) : btVector3(0, 0, 0));
    record.inWorld = true;
    if (record.applied.kinematic != settings.kinematic)
        joints.BodyKindChanged(record);
    record.applied = settings;
    if (becameKinematic)
        NoteRagdollOf(record);
}

} // namespace Engine
