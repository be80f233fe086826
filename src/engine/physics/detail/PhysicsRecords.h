#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layer.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btTypedConstraint;

// The physics world's bookkeeping for each behaviour in it. Only the physics sources use these; the
// library objects they own are defined where the library is included.
namespace Engine {
class Ragdoll;
}

namespace Engine::PhysicsDetail {

struct BodyRecord;
struct JointRecord;
struct RagdollRecord;

// Which kind of record a library collision object's user pointer leads to.
enum class OwnerKind : int { None = 0, Body = 1, StaticCollider = 2, Ragdoll = 3 };

struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool operator==(const Placement&) const = default;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    // The collider's node, looked at every step.
    SceneNode* node = nullptr;
    uint32_t serial = 0;
    BodyRecord* owner = nullptr;
    // What the shape was built from, to notice changes made by code.
    ShapeSpec builtSpec;
    glm::vec3 builtScale{1.0f};
    Layer builtLayer = Layer::Default;
    std::unique_ptr<btCollisionShape> shape;
    // Only for a static collider (one without a body).
    std::unique_ptr<btCollisionObject> object;
    // Moved since the broadphase last took its bounds (refreshed at the next step).
    bool boundsLag = false;
    // Code set one of the collider's fields since the last step (it is in the world's list of them).
    bool fieldsSet = false;
    Placement last;
    // The node's move count when `last` was taken: while it stays, the node has not moved.
    uint64_t lastMoves = ~uint64_t{0};
};

struct BodySettings {
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool continuous = false;

    bool operator==(const BodySettings&) const = default;
};

struct BodyRecord {
    RigidBody* rigidBody = nullptr;
    // The body's node, looked at every step.
    SceneNode* node = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    // A compound (several colliders) or an empty shape (none); a single collider's own shape is used
    // directly so that continuous collision works on it.
    std::unique_ptr<btCollisionShape> ownShape;
    bool compound = false;
    std::vector<ColliderRecord*> colliders;
    // The centre-of-mass frame in the node's space: the library body sits at node * com.
    Placement com;
    // Inertia of the shape for a mass of one, scaled by the mass when simulated.
    glm::vec3 unitInertia{0.1f};
    BodySettings applied;
    bool inWorld = false;
    // Moved since the broadphase last took its bounds (refreshed at the next step).
    bool boundsLag = false;
    // Code set one of the body's fields since the last step (it is in the world's list of them).
    bool fieldsSet = false;
    Layer layer = Layer::Default;
    int depth = 0;
    // Colliders joined or left: the shape is rebuilt at the next flush.
    bool shapeDirty = true;
    // Raised whenever the body's frame changes, so joints rebuild their frames.
    int generation = 0;
    // The joints whose constraints hold this body.
    std::vector<JointRecord*> joints;
    Placement last;
    // The node's move count when `last` was taken: while it stays, the node has not moved.
    uint64_t lastMoves = ~uint64_t{0};
    // While its ragdoll stands, the bone is part `part` of the ragdoll's one body and its own body is
    // out of the world; the own body still follows the node and keeps the motion the node gives it.
    RagdollRecord* standing = nullptr;
    int part = -1;
    // The ragdoll whose one body the bone was last part of.
    RagdollRecord* ragdoll = nullptr;
    // The own body's motion was taken at a step after which the node stayed where it was: taking it
    // again would give the same.
    bool motionSettled = false;
    // In the list of bones whose motion is taken at the next step.
    bool motionListed = false;
    // A standing bone's speeds are worked out only when something asks for them (its ragdoll lets
    // go, code reads or sets them, a teleport): until then the own body holds where it was at the
    // last step it moved, and the record where it was at the step before and that step's length.
    bool motionDeferred = false;
    float motionStep = 0.0f;
    // The step at which the motion was last taken.
    uint64_t motionTakenAt = ~uint64_t{0};
    alignas(16) unsigned char motionFrom[64] = {};
};

// Takes a standing bone's motion at its last step as the library would have taken it then.
void DeferMotion(BodyRecord& bone, float dt);
// Works out the speeds of a deferred motion; nothing when none is deferred.
void TakeDeferredMotion(BodyRecord& bone);

// A standing ragdoll: its kinematic bones as the parts of one kinematic body, so that the world moves
// and pairs one body for it rather than one per bone. The body stays at the origin and each part sits
// where its bone's own body would.
struct RagdollRecord {
    // The behaviour, and where it was when the record was made (the record's key).
    Ref<Ragdoll> ragdoll;
    const Ragdoll* key = nullptr;
    // In the order records were made.
    uint32_t serial = 0;
    // The parts in bone order; empty while the bones are in the world each on its own.
    std::vector<BodyRecord*> bones;
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btRigidBody> body;
    // Some part moved since the body's bounds were last refreshed (at the next step); since the parts'
    // bounds were last worked out.
    bool moved = false;
    bool partsStale = false;
    // Whether the bones may stand as one is looked at again at the next step.
    bool pending = false;
    // The step up to which the bones stay apart, each a body of its own, because a fast (continuous)
    // body touched them.
    uint64_t fastNear = 0;
    // Bones in the world whose `ragdoll` is this record.
    int members = 0;
};

struct JointRecord {
    Joint* joint = nullptr;
    // In the order joints joined the world; where the record is kept.
    uint32_t serial = 0;
    size_t slot = 0;
    // Waiting for its bodies (no constraint), to be looked at whenever bodies join or leave.
    bool waiting = false;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    int generationA = -1;
    int generationB = -1;
};

// The collider behind a library collision object (for a compound, its part `child`), or nullptr.
// A standing ragdoll's part is named by its bone's collider.
ColliderRecord* ColliderOf(const btCollisionObject* object, int child);
// Whom a collider's contacts go to and name: its body's object, else its own.
SceneObject& ObjectOf(const ColliderRecord& record);

} // namespace Engine::PhysicsDetail

namespace Engine {

// Lets the physics world reach the behaviours' links to their records.
struct PhysicsAccess {
    static PhysicsWorld*& World(RigidBody& body) { return body._world; }
    static PhysicsDetail::BodyRecord*& Record(RigidBody& body) { return body._record; }
    static PhysicsDetail::BodyRecord* Record(const RigidBody& body) { return body._record; }
    static PhysicsWorld*& World(Collider& collider) { return collider._world; }
    static PhysicsDetail::ColliderRecord*& Record(Collider& collider) { return collider._record; }
    static PhysicsDetail::ColliderRecord* Record(const Collider& collider) { return collider._record; }
    static PhysicsWorld*& World(Joint& joint) { return joint._world; }
    static PhysicsDetail::JointRecord*& Record(Joint& joint) { return joint._record; }
};

} // namespace Engine
