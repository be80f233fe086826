// Who owns which collider, which bodies are to be built, and the order bodies are written back in.

#include "engine/physics/detail/WorldImpl.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace Engine {

using namespace PhysicsDetail;

int PhysicsWorld::Impl::DepthOf(const SceneNode& node) {
    int depth = 0;
    for (const SceneNode* above = node.Parent(); above; above = above->Parent())
        ++depth;
    return depth;
}

// Parents are written before their children: bodies by depth in the tree, in the order they joined
// at the same depth.
void PhysicsWorld::Impl::RebuildWriteOrder() {
    writeOrder.clear();
    for (auto& record : bodies) {
        record->depth = DepthOf(*record->node);
        writeOrder.push_back(record.get());
    }
    std::stable_sort(writeOrder.begin(), writeOrder.end(), Shallower);
}

// Where the full sort would put bodies that joined since (no node changed parents, so no other
// body's depth changed): each after every body as deep or shallower, all of which joined earlier.
void PhysicsWorld::Impl::InsertIntoWriteOrder(const std::vector<BodyRecord*>& joined) {
    for (BodyRecord* record : joined) {
        record->depth = DepthOf(*record->node);
        writeOrder.insert(std::upper_bound(writeOrder.begin(), writeOrder.end(), record, Shallower), record);
    }
}

// Builds what joined since the last flush; false when nothing had. Only the colliders whose owner
// may have changed are looked at, unless some node changed parents.
bool PhysicsWorld::Impl::Flush() {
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

void PhysicsWorld::Impl::NoteShapeDirty(BodyRecord& record) {
    record.shapeDirty = true;
    dirtyShapes.push_back(&record);
}

// A body that joins may take over colliders already in the world below it.
void PhysicsWorld::Impl::UnsettleBelow(const SceneObject& top) {
    top.VisitSubtree(true, [&](const SceneObject& object) {
        for (const auto& behaviour : object.Behaviours())
            if (const auto* collider = dynamic_cast<const Collider*>(behaviour.get()))
                if (ColliderRecord* record = PhysicsAccess::Record(*collider))
                    unsettled.push_back(record);
        return true;
    });
}

} // namespace Engine
