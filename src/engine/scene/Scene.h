#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

struct Services;

// Owns every scene object of one loaded scene and drives the behaviours' begin and frame calls and
// the end-of-frame removals.
class Scene {
public:
    Scene(Services& services, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Services& GetServices() const { return _services; }
    int BuildIndex() const { return _buildIndex; }

    // A new, empty, live object at the end of `parent`'s children (top level when nullptr).
    SceneObject& CreateObject(std::string name, SceneNode* parent = nullptr);
    // An object that is not part of the scene yet; loaders build whole subtrees this way and
    // attach them only once everything is in place, so a failed load leaves nothing behind.
    std::shared_ptr<SceneObject> CreateDetached(std::string name);
    // Makes a detached subtree part of the scene under `parent` and tells its behaviours.
    SceneObject& Attach(const std::shared_ptr<SceneObject>& root, SceneNode* parent = nullptr);

    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return _roots; }
    // The first top-level object of that name (inactive ones too), or nullptr.
    SceneObject* FindRoot(const std::string& name) const;

    template <class T> T* FindBehaviour(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (T* found = root->GetBehaviourInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T> std::vector<T*> FindBehaviours(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : _roots) {
            std::vector<T*> more = root->GetBehavioursInChildren<T>(includeInactive);
            found.insert(found.end(), more.begin(), more.end());
        }
        return found;
    }

    // Whether `a` comes before `b` in a walk of the scene: top-level objects in order, each tree
    // depth first with the node before its children.
    bool ComesBefore(const SceneObject& a, const SceneObject& b) const;
    // Puts behaviours in the order a walk of the scene meets them (on one object, behaviour order).
    void SortInSceneOrder(std::vector<Behaviour*>& behaviours) const;
    bool SceneOrderLess(const Behaviour& a, const Behaviour& b) const;
    // The behaviours whose own type is T (not a type derived from it), as FindBehaviours<T> lists
    // them: in scene order, inactive ones left out unless asked for. The scene keeps every behaviour
    // filed by its type, so this costs what there is of T, not a walk of the whole scene.
    template <class T> std::vector<T*> FindByType(bool includeInactive = false) const {
        std::vector<Behaviour*> found = OfType(typeid(T), includeInactive);
        SortInSceneOrder(found);
        std::vector<T*> typed;
        for (Behaviour* behaviour : found)
            typed.push_back(static_cast<T*>(behaviour));
        return typed;
    }
    // The first of them in scene order, or nullptr.
    template <class T> T* FindFirstByType(bool includeInactive = false) const {
        return static_cast<T*>(FirstInSceneOrder(OfType(typeid(T), includeInactive)));
    }

    // Frame steps, called by the engine's frame loop in this order.
    void BeginPending();
    void CallFrame();
    void ProcessRemovals();
    // Removes everything now (scene unload), telling every behaviour.
    void Clear();

    // Raised whenever a node's placement changes, so that copies of world placements (the physics
    // world's) know when they must look again.
    uint64_t PlacementVersion() const { return _placementVersion; }
    // Raised whenever a live node's scale is set or a live node changes parents: while it stays, every
    // live node's scale in the world is what it was.
    uint64_t ScaleVersion() const { return _scaleVersion; }
    // Raised whenever a live node changes parents (attaching a new object is no change of parents).
    uint64_t ParentVersion() const { return _parentVersion; }

    // Every live behaviour in creation order (removed ones are skipped).
    template <class Visitor> void ForEachBehaviour(Visitor&& visit) const {
        const size_t count = _behaviours.size();
        for (size_t i = 0; i < count; ++i)
            if (auto behaviour = _behaviours[i].lock(); behaviour && !behaviour->IsRemoved())
                visit(*behaviour);
    }

private:
    friend class SceneObject;
    friend class SceneNode;

    void MakeLive(SceneObject& object);
    std::vector<Behaviour*> OfType(std::type_index type, bool includeInactive) const;
    Behaviour* FirstInSceneOrder(const std::vector<Behaviour*>& behaviours) const;
    void File(Behaviour& behaviour);
    void Unfile(Behaviour& behaviour);
    // The positions among their siblings of the object and its ancestors, from the top level down.
    std::vector<size_t> TreePath(const SceneObject& object) const;
    // Where the object stands among its parent's children (or the top level), their count if nowhere.
    size_t PlaceAmongSiblings(const SceneObject& object) const;
    void RegisterBehaviour(Behaviour& behaviour);
    void JoinFrameCalls(Behaviour& behaviour);
    void RequestRemoval(SceneObject& object);
    void RequestRemoval(Behaviour& behaviour);
    void UpdateActivation(SceneObject& root);
    void NotifyRemoved(SceneObject& object);
    void ForgetRemovedBehaviours();
    // Tells a behaviour it is leaving: deactivated (if active), then removed.
    static void Retire(Behaviour& behaviour);

    Services& _services;
    int _buildIndex;
    std::vector<std::shared_ptr<SceneObject>> _roots;
    // Every behaviour in creation order; removed ones are dropped once they make up half the list.
    std::vector<std::weak_ptr<Behaviour>> _behaviours;
    size_t _removedBehaviours = 0;
    // Behaviours not yet begun, in creation order, looked at again only when one joins or something's
    // activity changes.
    std::vector<std::weak_ptr<Behaviour>> _unbegun;
    bool _beginDue = false;
    // Behaviours begun that may have a frame call, in creation order: one that never begins (on a
    // hidden panel) is never looked at.
    struct FrameCall {
        uint64_t creationOrder;
        std::weak_ptr<Behaviour> behaviour;
    };
    std::vector<FrameCall> _frameCalls;
    uint64_t _behavioursCreated = 0;
    // Every behaviour of the scene by its own type, in no particular order.
    std::unordered_map<std::type_index, std::vector<Behaviour*>> _byType;
    std::vector<std::weak_ptr<SceneObject>> _pendingObjectRemovals;
    std::vector<std::weak_ptr<Behaviour>> _pendingBehaviourRemovals;
    uint64_t _placementVersion = 0;
    uint64_t _scaleVersion = 0;
    uint64_t _parentVersion = 0;
    bool _clearing = false;
};

} // namespace Engine
