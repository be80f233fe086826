#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Services.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/DueList.h"
#include "engine/physics/detail/JointUpkeep.h"
#include "engine/physics/detail/PhysicsQueries.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/PhysicsShapes.h"
#include "engine/physics/detail/StandingRagdolls.h"
#include "engine/physics/detail/Waking.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <array>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <unordered_map>

namespace Engine {

using namespace PhysicsDetail;

namespace {

constexpr float MinDynamicMass = 1e-4f;
// A simulated body that stays below both speeds for two seconds falls asleep. The turning speed is
// above the library's usual one because a lying ragdoll's arm, pressed between its body and the
// ground, twitches at up to two radians a second and would keep the whole ragdoll awake for good.
constexpr float SleepSpeed = 0.8f;
constexpr float SleepTurnSpeed = 2.0f;

Placement NodePlacement(const SceneNode& node) {
    return Placement{node.Position(), node.Rotation()};
}

// Takes the node's placement as the one the library has, noting its move count with it.
template <class Record> void NoteLast(Record& record, const SceneNode& node, const Placement& placement) {
    record.last = placement;
    record.lastMoves = node.MoveCount();
}

template <class Record> bool MovedSinceLast(const Record& record, const SceneNode& node) {
    return node.MoveCount() != record.lastMoves;
}

// The collider's volume in world space: its node, moved by its centre.
Placement VolumePlacement(const ColliderRecord& record) {
    const SceneNode& node = *record.node;
    return Compose(NodePlacement(node), Placement{ScaledCenter(record.builtSpec, record.builtScale)});
}

float DampingFactor(float perSecond) {
    // The library scales velocity by (1 - d) per second; per-second drag k means exp(-k).
    return 1.0f - std::exp(-std::max(perSecond, 0.0f));
}

BodySettings SettingsOf(const RigidBody& body) {
    return BodySettings{body.mass, body.isKinematic, body.useGravity,
                        body.drag, body.angularDrag, body.continuous};
}

// Pairs are tested only where the layer matrix allows it and one side is simulated: static and
// kinematic colliders neither push nor report each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
    }
};

// The dynamics world, with a look at which manifolds hold the predictive contacts of continuous
// collision: those points lie where a fast body will be, not where two surfaces touch.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The predictive manifolds of a step are handed back at the start of the next; those of the last
    // step are handed back here, or they would outlive the world.
    ~SteppedWorld() override {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            getDispatcher()->releaseManifold(m_predictiveManifolds[i]);
        m_predictiveManifolds.clear();
    }

    void SortManifolds();

    std::vector<const btPersistentManifold*> PredictiveManifolds() const {
        std::vector<const btPersistentManifold*> found;
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            found.push_back(m_predictiveManifolds[i]);
        std::sort(found.begin(), found.end());
        return found;
    }

    // The solver and the contact reports meet the manifolds in the order they lie in the dispatcher,
    // which follows the broadphase's history (when pairs were found and lost, how its trees grew). They
    // are put in an order of the objects' own alone first, so that a run plays the same however the
    // broadphase came to hold what it holds (for example with or without queries between steps).
    void calculateSimulationIslands() override {
        SortManifolds();
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }

    std::vector<btPersistentManifold*> LookAheadManifolds() {
        std::vector<btPersistentManifold*> found;
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            found.push_back(m_predictiveManifolds[i]);
        return found;
    }
};

uint32_t SerialOf(const btCollisionObject* object) {
    switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Body:
        return static_cast<const BodyRecord*>(object->getUserPointer())->serial;
    case OwnerKind::StaticCollider:
        return static_cast<const ColliderRecord*>(object->getUserPointer())->serial;
    case OwnerKind::Ragdoll:
        return static_cast<const RagdollRecord*>(object->getUserPointer())->serial;
    case OwnerKind::None:
        break;
    }
    return 0;
}

void SteppedWorld::SortManifolds() {
    btCollisionDispatcher& dispatcher = *static_cast<btCollisionDispatcher*>(getDispatcher());
    const int count = dispatcher.getNumManifolds();
    if (count < 2)
        return;
    struct Keyed {
        std::array<int64_t, 5> key;
        btPersistentManifold* manifold;
    };
    const std::vector<const btPersistentManifold*> predictive = PredictiveManifolds();
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(count));
    btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = manifolds[i];
        const uint32_t a = SerialOf(manifold->getBody0()), b = SerialOf(manifold->getBody1());
        const bool lookAhead = std::binary_search(predictive.begin(), predictive.end(), manifold);
        // A compound's pairs hold a manifold per part: told apart by the parts their points name.
        const bool empty = manifold->getNumContacts() == 0;
        const btManifoldPoint* point = empty ? nullptr : &manifold->getContactPoint(0);
        keyed.push_back({{std::min(a, b), std::max(a, b), lookAhead ? 1 : 0, empty ? 1 : 0,
                          point ? int64_t(point->m_index0) * 65536 + point->m_index1 : 0},
                         manifold});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
    for (int i = 0; i < count; ++i) {
        manifolds[i] = keyed[size_t(i)].manifold;
        manifolds[i]->m_index1a = i;
    }
}

// The library's default pools hold 4096 manifolds and pair algorithms, all touched at start-up; a
// level keeps far fewer, and past the pool the library takes memory from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Lists a body's or collider's record, once until the next step takes it over, as one whose fields were set.
template <class Record> void ListFieldsSet(Record* record, std::vector<Record*>& list) {
    if (!record || record->fieldsSet)
        return;
    record->fieldsSet = true;
    list.push_back(record);
}

} // namespace

struct PhysicsWorld::Impl {
    Impl() {
        world.setGravity(ToBullet(gravity));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Bounding boxes are refreshed by hand for objects that code moves; the library refreshes the
        // active ones during the step.
        world.setForceUpdateAllAabbs(false);
        for (int a = 0; a < LayerCount; ++a)
            matrix[a] = ~0u;
        SetCollide(Layer::Bullet, Layer::Player, false);
        SetCollide(Layer::Bullet, Layer::Bullet, false);
        for (int a = 0; a < LayerCount; ++a)
            SetCollide(Layer::Sensor, static_cast<Layer>(a), false);
    }

    ~Impl() {
        for (auto& ragdoll : ragdolls)
            if (!ragdoll->bones.empty())
                world.removeRigidBody(ragdoll->body.get());
        joints.Clear();
        for (auto& record : colliders) {
            if (record->object)
                world.removeCollisionObject(record->object.get());
            PhysicsAccess::Record(*record->collider) = nullptr;
            PhysicsAccess::World(*record->collider) = nullptr;
        }
        for (auto& record : bodies) {
            if (record->inWorld)
                world.removeRigidBody(record->body.get());
            PhysicsAccess::Record(*record->rigidBody) = nullptr;
            PhysicsAccess::World(*record->rigidBody) = nullptr;
        }
    }

    void SetCollide(Layer a, Layer b, bool collide) {
        const int ia = static_cast<int>(a), ib = static_cast<int>(b);
        if (collide) {
            matrix[ia] |= 1u << ib;
            matrix[ib] |= 1u << ia;
        } else {
            matrix[ia] &= ~(1u << ib);
            matrix[ib] &= ~(1u << ia);
        }
    }

    static int GroupOf(Layer layer) { return int(1u << static_cast<int>(layer)); }
    int MaskOf(Layer layer) const { return int(matrix[static_cast<int>(layer)] & 0xffffu); }

    // Ownership: the nearest body on the collider's object or above it.
    static BodyRecord* FindOwner(const Collider& collider) {
        for (const SceneNode* node = &collider.Node(); node; node = node->Parent())
            if (RigidBody* body = node->Object().GetBehaviour<RigidBody>())
                if (BodyRecord* record = PhysicsAccess::Record(*body))
                    return record;
        return nullptr;
    }

    void BuildColliderShape(ColliderRecord& record) {
        record.builtSpec = record.collider->Shape();
        record.builtScale = record.node->LossyScale();
        record.builtLayer = record.collider->layer;
        record.shape = MakeShape(record.builtSpec, record.builtScale);
    }

    // With checkScale false the node's scale in the world is known to be unchanged since the build.
    static bool ColliderChanged(const ColliderRecord& record, bool checkScale = true) {
        return record.collider->Shape() != record.builtSpec || record.collider->layer != record.builtLayer ||
               (checkScale && record.node->LossyScale() != record.builtScale);
    }

    void RemoveStatic(ColliderRecord& record) {
        if (!record.object)
            return;
        world.removeCollisionObject(record.object.get());
        record.object.reset();
        statics.erase(std::lower_bound(statics.begin(), statics.end(), &record, MadeEarlier<ColliderRecord>));
    }

    void BuildStatic(ColliderRecord& record) {
        if (record.object)
            world.removeCollisionObject(record.object.get());
        else
            statics.insert(
                std::upper_bound(statics.begin(), statics.end(), &record, MadeEarlier<ColliderRecord>),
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

    // (Re)builds the body's shape and frame from its colliders; velocities are kept.
    void BuildBody(BodyRecord& record) {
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

    void RemoveFromWorld(BodyRecord& record) {
        if (!record.inWorld)
            return;
        world.removeRigidBody(record.body.get());
        record.inWorld = false;
    }

    // Takes over the body's fields; switching between kinematic and simulated re-enters the body so
    // that the library finds its pairs again.
    void ApplySettings(BodyRecord& record, bool force) {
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

    // Standing ragdolls: while every bone of a connected ragdoll is kinematic, the bones are the parts
    // of one kinematic body (see RagdollRecord). Any change to a bone's settings, shape or membership
    // puts the bones back into the world each on its own; whether they may stand as one again is looked
    // at before the next step.

    RagdollRecord& RecordOf(const Ragdoll& ragdoll) {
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

    void NotePending(RagdollRecord& record) {
        if (record.pending)
            return;
        record.pending = true;
        pendingRagdolls.push_back(&record);
    }

    void NoteRagdollOf(const BodyRecord& bone) {
        if (const Ragdoll* ragdoll = bone.rigidBody->Object().GetBehaviourInParents<Ragdoll>())
            NotePending(RecordOf(*ragdoll));
    }

    // The bones that may stand as one body now, in bone order; none when they may not.
    std::vector<BodyRecord*> StandingBones(RagdollRecord& record) const {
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

    void Stand(RagdollRecord& record, std::vector<BodyRecord*> bones) {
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

    void Dissolve(RagdollRecord& record) {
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

    void SettleRagdolls() {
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

    // A fast body meets what it would reach within a step by continuous collision, which passes over
    // every body the fast one already touches, as a whole: the bones of a standing ragdoll that a fast
    // body touched go back into the world each on its own for the next step, and stay so while it
    // touches them, so that it goes on to meet each bone as a body of its own.
    void KeepApartFromFastBodies() {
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
    void TakeStandingMotion(float dt) {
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
    void TakeMotion(BodyRecord& bone, float dt) {
        btRigidBody& body = *bone.body;
        const bool still = body.getInterpolationWorldTransform() == body.getWorldTransform();
        DeferMotion(bone, dt);
        bone.motionSettled = still;
        bone.motionTakenAt = stepCount;
    }

    // A standing bone whose own motion is to be taken at the next steps until it stays still.
    void NoteMotionDue(BodyRecord& bone) {
        if (bone.motionListed)
            return;
        bone.motionListed = true;
        motionDue.push_back(&bone);
    }

    // Bounds in the broadphase are refreshed only at steps, all at once in a fixed order, however often
    // and whenever the nodes moved in between: the broadphase then holds at every step what it would
    // have held without the queries made between steps, and the run plays the same with them as
    // without. Queries meanwhile look at the objects whose bounds lag directly.
    void RefreshBounds() {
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

    // The objects whose bounds lag, in a fixed order, with their bounds: kept while nothing that could
    // move them or change their shapes happens, so that the queries made between two steps (a bot's
    // rays, one after another) do not each look them all up again.
    const std::vector<MovedObject>& LaggingObjects() {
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

    // Something may have moved, joined, left or changed shape: the lagging objects are looked up again.
    void ForgetLagging() { laggingKnown = false; }

    static int DepthOf(const SceneNode& node) {
        int depth = 0;
        for (const SceneNode* above = node.Parent(); above; above = above->Parent())
            ++depth;
        return depth;
    }

    static bool Shallower(const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; }

    // Parents are written before their children: bodies by depth in the tree, in the order they joined
    // at the same depth.
    void RebuildWriteOrder() {
        writeOrder.clear();
        for (auto& record : bodies) {
            record->depth = DepthOf(*record->node);
            writeOrder.push_back(record.get());
        }
        std::stable_sort(writeOrder.begin(), writeOrder.end(), Shallower);
    }

    // Where the full sort would put bodies that joined since (no node changed parents, so no other
    // body's depth changed): each after every body as deep or shallower, all of which joined earlier.
    void InsertIntoWriteOrder(const std::vector<BodyRecord*>& joined) {
        for (BodyRecord* record : joined) {
            record->depth = DepthOf(*record->node);
            writeOrder.insert(std::upper_bound(writeOrder.begin(), writeOrder.end(), record, Shallower),
                              record);
        }
    }

    // Builds what joined since the last flush; false when nothing had. Only the colliders whose owner
    // may have changed are looked at, unless some node changed parents.
    bool Flush() {
        if (!structureDirty)
            return false;
        structureDirty = false;
        ForgetLagging();
        const Scene* scene = FollowedScene();
        const bool reparented = !scene || scene != parentScene || scene->ParentVersion() != parentVersion;
        parentScene = scene;
        parentVersion = scene ? scene->ParentVersion() : 0;
        if (reparented) {
            unsettled.clear();
            for (auto& collider : colliders)
                unsettled.push_back(collider.get());
        } else {
            // In the order they joined, as a look at every collider would meet them.
            std::sort(unsettled.begin(), unsettled.end(),
                      [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
            unsettled.erase(std::unique(unsettled.begin(), unsettled.end()), unsettled.end());
        }
        for (ColliderRecord* collider : unsettled) {
            BodyRecord* owner = FindOwner(*collider->collider);
            if (owner != collider->owner) {
                if (collider->owner) {
                    std::erase(collider->owner->colliders, collider);
                    NoteShapeDirty(*collider->owner);
                }
                RemoveStatic(*collider);
                collider->owner = owner;
                if (owner) {
                    auto& list = owner->colliders;
                    list.insert(std::upper_bound(list.begin(), list.end(), collider,
                                                 [](const ColliderRecord* x, const ColliderRecord* y) {
                                                     return x->serial < y->serial;
                                                 }),
                                collider);
                    NoteShapeDirty(*owner);
                }
            }
            if (!owner && !collider->object)
                BuildStatic(*collider);
        }
        unsettled.clear();
        // In the order they joined, as a look at every body would meet them.
        std::vector<BodyRecord*> due;
        due.swap(dirtyShapes);
        std::sort(due.begin(), due.end(), MadeEarlier<BodyRecord>);
        due.erase(std::unique(due.begin(), due.end()), due.end());
        bool built = false;
        for (BodyRecord* body : due)
            if (body->shapeDirty || !body->body) {
                BuildBody(*body);
                built = true;
            }
        std::vector<BodyRecord*> joined;
        joined.swap(joinedBodies);
        if (reparented)
            RebuildWriteOrder();
        else
            InsertIntoWriteOrder(joined);
        if (reparented || bodiesJoined || bodiesLeft || jointsJoined || built)
            joints.Settle();
        bodiesJoined = bodiesLeft = jointsJoined = false;
        return true;
    }

    void NoteShapeDirty(BodyRecord& record) {
        record.shapeDirty = true;
        dirtyShapes.push_back(&record);
    }

    // A body that joins may take over colliders already in the world below it.
    void UnsettleBelow(const SceneObject& top) {
        top.VisitSubtree(true, [&](const SceneObject& object) {
            for (const auto& behaviour : object.Behaviours())
                if (const auto* collider = dynamic_cast<const Collider*>(behaviour.get()))
                    if (ColliderRecord* record = PhysicsAccess::Record(*collider))
                        unsettled.push_back(record);
            return true;
        });
    }

    // Before a step of `dt`: everything code changed (settings, shapes, placements) goes to the library.
    void TakeOverScene(float dt) {
        ForgetLagging();
        Flush();
        ApplyChanges();
        ++stepCount;
        SettleRagdolls();
        // Nothing in the scene moved since the last pass (a query's, made since the last step): a pass
        // would find every record where its node is.
        if (!AllSynced())
            SyncPlacements(btFuzzyZero(dt) ? 0.0f : dt);
        RefreshBounds();
        NoteSynced();
    }

    // Before a query: what joined or left, and placements if any node moved since the library last
    // matched the scene.
    void PrepareQuery() {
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

    // The scene whose nodes the records follow; none when the world is empty.
    const Scene* FollowedScene() const {
        if (!bodies.empty())
            return &bodies.front()->rigidBody->GetScene();
        if (!colliders.empty())
            return &colliders.front()->collider->GetScene();
        return nullptr;
    }

    bool InSync() const {
        const Scene* scene = FollowedScene();
        return !scene || (scene == syncedScene && scene->PlacementVersion() == syncedVersion);
    }

    bool AllSynced() const {
        const Scene* scene = FollowedScene();
        return scene && scene == passScene && scene->PlacementVersion() == passVersion;
    }

    void NoteSynced() {
        syncedScene = FollowedScene();
        syncedVersion = syncedScene ? syncedScene->PlacementVersion() : 0;
    }

    // Settings and shapes are taken over only for the behaviours whose fields code set since the last
    // step, and for every collider when a scale may have changed; the rest would be found as they were.
    // They are met in the order a look at every body and then every static collider would meet them.
    void ApplyChanges() {
        const Scene* scene = FollowedScene();
        const bool checkScale = !scene || scene != scaleScene || scene->ScaleVersion() != scaleVersion;
        scaleScene = scene;
        scaleVersion = scene ? scene->ScaleVersion() : 0;
        std::vector<BodyRecord*> dueBodies;
        std::vector<ColliderRecord*> dueStatics;
        for (ColliderRecord* collider : std::exchange(setColliders, {})) {
            collider->fieldsSet = false;
            if (collider->owner)
                dueBodies.push_back(collider->owner);
            else if (collider->object)
                dueStatics.push_back(collider);
        }
        for (BodyRecord* body : std::exchange(setBodies, {})) {
            body->fieldsSet = false;
            dueBodies.push_back(body);
        }
        if (checkScale) {
            dueBodies.clear();
            for (auto& record : bodies)
                dueBodies.push_back(record.get());
            dueStatics = statics;
        } else {
            std::sort(dueBodies.begin(), dueBodies.end(), MadeEarlier<BodyRecord>);
            dueBodies.erase(std::unique(dueBodies.begin(), dueBodies.end()), dueBodies.end());
            std::sort(dueStatics.begin(), dueStatics.end(), MadeEarlier<ColliderRecord>);
        }
        bool rebuilt = false;
        for (BodyRecord* record : dueBodies) {
            bool changed = false;
            for (ColliderRecord* collider : record->colliders)
                changed = changed || ColliderChanged(*collider, checkScale);
            if (changed) {
                BuildBody(*record);
                rebuilt = true;
            } else {
                ApplySettings(*record, false);
            }
        }
        for (ColliderRecord* collider : dueStatics)
            if (ColliderChanged(*collider, checkScale))
                BuildStatic(*collider);
        if (rebuilt)
            joints.Settle();
        joints.ApplySwitches();
    }

    // Only nodes that moved since the library last took them are looked at. Before a step (`step` its
    // length, not zero) the standing bones that move have their motion at the step taken at once.
    void SyncPlacements(float step = 0.0f) {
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
    void MoveBody(BodyRecord& record, const Placement& node, bool teleport) {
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

    void WriteBack() {
        for (BodyRecord* record : writeOrder) {
            if (!record->inWorld || record->applied.kinematic)
                continue;
            SceneNode& node = *record->node;
            if (!record->body->isActive() &&
                (!MovedSinceLast(*record, node) || NodePlacement(node) == record->last))
                continue;
            const Placement placed =
                Compose(FromBullet(record->body->getWorldTransform()), Inverse(record->com));
            node.SetPositionAndRotation(placed.position, placed.rotation);
            NoteLast(*record, node, NodePlacement(node));
        }
    }

    void RefreshFilters() {
        for (auto& record : bodies)
            if (record->inWorld)
                ApplySettings(*record, true);
        for (auto& record : colliders)
            if (record->object) {
                world.removeCollisionObject(record->object.get());
                world.addCollisionObject(record->object.get(), GroupOf(record->builtLayer),
                                         MaskOf(record->builtLayer));
            }
        for (auto& record : ragdolls)
            if (!record->bones.empty()) {
                const Layer layer = record->bones.front()->layer;
                world.removeRigidBody(record->body.get());
                world.addRigidBody(record->body.get(), GroupOf(layer), MaskOf(layer));
            }
    }

    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::array<uint32_t, LayerCount> matrix{};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    JointUpkeep joints{world};
    std::vector<BodyRecord*> writeOrder;
    // Static colliders in the order they joined.
    std::vector<ColliderRecord*> statics;
    // Moved since the broadphase last took their bounds.
    DueList<BodyRecord> laggingBodies;
    DueList<ColliderRecord> laggingColliders;
    DueList<RagdollRecord> movedRagdolls;
    // Those of them in the world, with their bounds, while `laggingKnown`.
    std::vector<MovedObject> lagging;
    bool laggingKnown = false;
    // Standing bones whose own motion is to be taken at the next step.
    std::vector<BodyRecord*> motionDue;
    // Bodies and colliders whose fields code set since the last step.
    std::vector<BodyRecord*> setBodies;
    std::vector<ColliderRecord*> setColliders;
    // Bodies that joined since the last flush, and those whose shapes are to be built then.
    std::vector<BodyRecord*> joinedBodies;
    std::vector<BodyRecord*> dirtyShapes;
    // Standing ragdolls in the order they were first seen, found by their behaviour; those to look at
    // again before the next step.
    std::vector<std::unique_ptr<RagdollRecord>> ragdolls;
    std::unordered_map<const Ragdoll*, RagdollRecord*> ragdollOf;
    std::vector<RagdollRecord*> pendingRagdolls;
    uint64_t stepCount = 0;
    ContactTracker contacts;
    uint32_t nextSerial = 1;
    uint32_t nextJointSerial = 1;
    bool structureDirty = false;
    // What changed since the last flush: colliders whose owner may be another one now, and whether
    // bodies or joints joined or left.
    std::vector<ColliderRecord*> unsettled;
    bool bodiesJoined = false;
    bool bodiesLeft = false;
    bool jointsJoined = false;
    // The scene and its parent version at the last flush.
    const Scene* parentScene = nullptr;
    uint64_t parentVersion = 0;
    // The scene and its placement version when the library last matched it.
    const Scene* syncedScene = nullptr;
    uint64_t syncedVersion = 0;
    // The scene and its placement version at the end of the last pass over every record's node.
    const Scene* passScene = nullptr;
    uint64_t passVersion = 0;
    // The scene and its scale version when scales were last compared.
    const Scene* scaleScene = nullptr;
    uint64_t scaleVersion = 0;
};

PhysicsWorld& PhysicsWorld::Install(ModuleHost& host) {
    auto& world = static_cast<PhysicsWorld&>(host.AddModule(std::make_unique<PhysicsWorld>()));
    host.GetServices().physics = &world;
    return world;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    _impl->TakeOverScene(dt);
    _impl->TakeStandingMotion(dt);
    _impl->world.stepSimulation(dt, 0);
    NameStruckParts(_impl->world, _impl->world.LookAheadManifolds());
    _impl->KeepApartFromFastBodies();
    _impl->WriteBack();
    _impl->NoteSynced();
    _impl->ForgetLagging();
    ContactTracker::Deliver(_impl->contacts.Collect(_impl->dispatcher, _impl->world.PredictiveManifolds()));
}

void PhysicsWorld::SceneUnloading() {
    _impl->ForgetLagging();
    _impl->contacts.Clear();
    _impl->syncedScene = nullptr;
    _impl->passScene = nullptr;
    _impl->scaleScene = nullptr;
    _impl->parentScene = nullptr;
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

void PhysicsWorld::SetLayersCollide(Layer a, Layer b, bool collide) {
    _impl->ForgetLagging();
    _impl->SetCollide(a, b, collide);
    _impl->RefreshFilters();
}

bool PhysicsWorld::LayersCollide(Layer a, Layer b) const {
    return (_impl->matrix[static_cast<int>(a)] >> static_cast<int>(b)) & 1u;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->ForgetLagging();
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBullet(gravity));
    for (auto& record : _impl->bodies)
        if (record->inWorld)
            _impl->ApplySettings(*record, true);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (PhysicsAccess::Record(body))
        return;
    auto record = std::make_unique<BodyRecord>();
    record->rigidBody = &body;
    record->node = &body.Node();
    record->serial = _impl->nextSerial++;
    PhysicsAccess::Record(body) = record.get();
    PhysicsAccess::World(body) = this;
    _impl->joinedBodies.push_back(record.get());
    _impl->dirtyShapes.push_back(record.get());
    _impl->bodies.push_back(std::move(record));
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
    _impl->joints.BodyLeaving(*record);
    // Its colliders become static (or join a body above) at the next flush.
    for (ColliderRecord* collider : record->colliders) {
        collider->owner = nullptr;
        _impl->unsettled.push_back(collider);
    }
    _impl->bodiesLeft = true;
    if (record->inWorld)
        WakeTouching(_impl->world, *record->body);
    _impl->RemoveFromWorld(*record);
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
    if (record->object)
        WakeTouching(_impl->world, *record->object);
    else if (record->owner && record->owner->inWorld)
        WakeTouching(_impl->world, *record->owner->body);
    _impl->RemoveStatic(*record);
    // The body's shape refers to this collider's shape, so the body is rebuilt before it goes.
    if (BodyRecord* owner = record->owner) {
        std::erase(owner->colliders, record);
        record->owner = nullptr;
        _impl->BuildBody(*owner);
        _impl->joints.SettleBody(*owner);
    }
    std::erase(_impl->unsettled, record);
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

void PhysicsWorld::Flush() {
    _impl->Flush();
}

void PhysicsWorld::SyncBody(RigidBody& body, bool teleport) {
    _impl->ForgetLagging();
    _impl->Flush();
    BodyRecord* record = PhysicsAccess::Record(body);
    if (!record || !record->body)
        return;
    _impl->ApplySettings(*record, false);
    _impl->MoveBody(*record, NodePlacement(body.Node()), teleport);
}

} // namespace Engine
