#pragma once

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/DueList.h"
#include "engine/physics/detail/JointUpkeep.h"
#include "engine/physics/detail/LibraryMemory.h"
#include "engine/physics/detail/PhysicsQueries.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/physics/detail/PhysicsShapes.h"
#include "engine/physics/detail/SteppedWorld.h"
#include "engine/scene/SceneNode.h"

#include <array>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine {

class Ragdoll;
class Scene;
class SceneObject;

namespace PhysicsDetail {

inline Placement NodePlacement(const SceneNode& node) {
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
inline Placement VolumePlacement(const ColliderRecord& record) {
    const SceneNode& node = *record.node;
    return Compose(NodePlacement(node), Placement{ScaledCenter(record.builtSpec, record.builtScale)});
}

inline BodySettings SettingsOf(const RigidBody& body) {
    return BodySettings{body.mass, body.isKinematic, body.useGravity,
                        body.drag, body.angularDrag, body.continuous};
}

} // namespace PhysicsDetail

// What the physics world keeps: the library's world, a record per body, collider and standing
// ragdoll, and what changed since the last step. Its work is spread by subject over the files of
// detail/ (building, standing ragdolls, structure, taking over the scene, placements) and
// PhysicsWorldQueries.cpp.
struct PhysicsWorld::Impl {
    using BodyRecord = PhysicsDetail::BodyRecord;
    using ColliderRecord = PhysicsDetail::ColliderRecord;
    using RagdollRecord = PhysicsDetail::RagdollRecord;
    using Placement = PhysicsDetail::Placement;

    // Setting up and tearing down, and the layer matrix (WorldSetup.cpp).
    Impl();
    ~Impl();
    void SetCollide(Layer a, Layer b, bool collide);
    static int GroupOf(Layer layer) { return int(1u << static_cast<int>(layer)); }
    int MaskOf(Layer layer) const { return int(matrix[static_cast<int>(layer)] & 0xffffu); }
    void RefreshFilters();

    // Static colliders and the shapes of every collider (ColliderBuilding.cpp).
    static BodyRecord* FindOwner(const Collider& collider);
    void BuildColliderShape(ColliderRecord& record);
    static bool ColliderChanged(const ColliderRecord& record, bool checkScale = true);
    void RemoveStatic(ColliderRecord& record);
    void BuildStatic(ColliderRecord& record);

    // Bodies and their settings (BodyBuilding.cpp).
    void BuildBody(BodyRecord& record);
    void RemoveFromWorld(BodyRecord& record);
    void ApplySettings(BodyRecord& record, bool force);
    // Fallen ragdolls' bones come to rest in less time than other bodies.
    void HastenBonesRest(float dt);

    // Standing ragdolls (RagdollStanding.cpp) and their bones' motion (StandingMotion.cpp).
    RagdollRecord& RecordOf(const Ragdoll& ragdoll);
    void NotePending(RagdollRecord& record);
    void NoteRagdollOf(const BodyRecord& bone);
    std::vector<BodyRecord*> StandingBones(RagdollRecord& record) const;
    void Stand(RagdollRecord& record, std::vector<BodyRecord*> bones);
    void Dissolve(RagdollRecord& record);
    void SettleRagdolls();
    void KeepApartFromFastBodies();
    void TakeStandingMotion(float dt);
    void TakeMotion(BodyRecord& bone, float dt);
    void NoteMotionDue(BodyRecord& bone);

    // Who owns which collider, and the order bodies are written back in (WorldStructure.cpp).
    static int DepthOf(const SceneNode& node);
    static bool Shallower(const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; }
    void RebuildWriteOrder();
    void InsertIntoWriteOrder(const std::vector<BodyRecord*>& joined);
    bool Flush();
    void NoteShapeDirty(BodyRecord& record);
    void UnsettleBelow(const SceneObject& top);

    // Taking the scene over before a step and writing the step back (SceneTakeover.cpp).
    void TakeOverScene(float dt);
    const Scene* FollowedScene() const;
    bool InSync() const;
    bool AllSynced() const;
    void NoteSynced();
    void ApplyChanges();
    void WriteBack();

    // Placements and bounds (PlacementSync.cpp).
    void SyncPlacements(float step = 0.0f);
    void MoveBody(BodyRecord& record, const Placement& node, bool teleport);
    void RefreshBounds();

    // Before a query (PhysicsWorldQueries.cpp).
    void PrepareQuery();
    const std::vector<PhysicsDetail::MovedObject>& LaggingObjects();
    // Something may have moved, joined, left or changed shape: the lagging objects are looked up again.
    void ForgetLagging() { laggingKnown = false; }

    // First, so that everything of the library below takes memory by the throwing rule.
    PhysicsDetail::LibraryMemory memory;
    btDefaultCollisionConfiguration configuration{PhysicsDetail::SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PhysicsDetail::PairFilter filter;
    PhysicsDetail::SteppedWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::array<uint32_t, LayerCount> matrix{};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    PhysicsDetail::JointUpkeep joints{world};
    std::vector<BodyRecord*> writeOrder;
    // Static colliders in the order they joined.
    std::vector<ColliderRecord*> statics;
    // Moved since the broadphase last took their bounds.
    PhysicsDetail::DueList<BodyRecord> laggingBodies;
    PhysicsDetail::DueList<ColliderRecord> laggingColliders;
    PhysicsDetail::DueList<RagdollRecord> movedRagdolls;
    // Those of them in the world, with their bounds, while `laggingKnown`.
    std::vector<PhysicsDetail::MovedObject> lagging;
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
    PhysicsDetail::ContactTracker contacts;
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

} // namespace Engine
