// What code changed in the scene goes to the library before a step, and the step back to the scene.

#include "engine/physics/detail/WorldImpl.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>

namespace Engine {

using namespace PhysicsDetail;

// Before a step of `dt`: everything code changed (settings, shapes, placements) goes to the library.
void PhysicsWorld::Impl::TakeOverScene(float dt) {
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

// The scene whose nodes the records follow; none when the world is empty.
const Scene* PhysicsWorld::Impl::FollowedScene() const {
    if (!bodies.empty())
        return &bodies.front()->rigidBody->GetScene();
    if (!colliders.empty())
        return &colliders.front()->collider->GetScene();
    return nullptr;
}

bool PhysicsWorld::Impl::InSync() const {
    const Scene* scene = FollowedScene();
    return !scene || (scene == syncedScene && scene->PlacementVersion() == syncedVersion);
}

bool PhysicsWorld::Impl::AllSynced() const {
    const Scene* scene = FollowedScene();
    return scene && scene == passScene && scene->PlacementVersion() == passVersion;
}

void PhysicsWorld::Impl::NoteSynced() {
    syncedScene = FollowedScene();
    syncedVersion = syncedScene ? syncedScene->PlacementVersion() : 0;
}

// Settings and shapes are taken over only for the behaviours whose fields code set since the last
// step, and for every collider when a scale may have changed; the rest would be found as they were.
// They are met in the order a look at every body and then every static collider would meet them.
void PhysicsWorld::Impl::ApplyChanges() {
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

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord* record : writeOrder) {
        if (!record->inWorld || record->applied.kinematic)
            continue;
        SceneNode& node = *record->node;
        if (!record->body->isActive() &&
            (!MovedSinceLast(*record, node) || NodePlacement(node) == record->last))
            continue;
        const Placement placed = Compose(FromBullet(record->body->getWorldTransform()), Inverse(record->com));
        node.SetPositionAndRotation(placed.position, placed.rotation);
        NoteLast(*record, node, NodePlacement(node));
    }
}

} // namespace Engine
