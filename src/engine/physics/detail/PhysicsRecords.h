#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layer.h"
#include "engine/physics/RigidBody.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btTypedConstraint;

// The physics world's bookkeeping for each behaviour in it. Only the physics sources use these; the
// library objects they own are defined where the library is included.
namespace Engine::PhysicsDetail {

struct BodyRecord;

// Which kind of record a library collision object's user pointer leads to.
enum class OwnerKind : int { None = 0, Body = 1, StaticCollider = 2 };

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
    Layer layer = Layer::Default;
    int depth = 0;
    // Colliders joined or left: the shape is rebuilt at the next flush.
    bool shapeDirty = true;
    // Raised whenever the body's frame changes, so joints rebuild their frames.
    int generation = 0;
    Placement last;
    // The node's move count when `last` was taken: while it stays, the node has not moved.
    uint64_t lastMoves = ~uint64_t{0};
};

struct JointRecord {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    int generationA = -1;
    int generationB = -1;
};

// The collider behind a library collision object (for a compound, its part `child`), or nullptr.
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
