#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/SceneNode.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class Behaviour;
class Scene;

// One object of the scene: a name, an active flag of its own, a node (placement and tree links) and an
// ordered list of behaviours. The scene owns every object; others keep Ref handles.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return _scene; }
    SceneNode& Node() { return _node; }
    const SceneNode& Node() const { return _node; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active in the scene: switched on, with every ancestor switched on.
    bool ActiveInScene() const;
    void SetActive(bool active);

    // Asks for removal of this object and everything under it at the end of the frame. Idempotent.
    void Destroy();
    bool IsMarkedForRemoval() const { return _markedForRemoval; }
    // False while the object is being built by a loader and not yet part of the scene.
    bool IsLive() const { return _live; }

    template <class T, class... Args> T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto behaviour = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *behaviour;
        Attach(std::move(behaviour));
        return result;
    }
    // Adds a behaviour made elsewhere (a loader creates them by type name).
    void AddBehaviour(std::shared_ptr<Behaviour> behaviour) { Attach(std::move(behaviour)); }
    // Removes one behaviour from this object at the end of the frame.
    void RemoveBehaviour(Behaviour& behaviour);
    const std::vector<std::shared_ptr<Behaviour>>& Behaviours() const { return _behaviours; }

    // The first behaviour of type T on this object, or nullptr.
    template <class T> T* GetBehaviour() const {
        for (const auto& behaviour : _behaviours)
            if (auto* match = dynamic_cast<T*>(behaviour.get()); match && !IsRemoved(*behaviour))
                return match;
        return nullptr;
    }
    // The nearest behaviour of type T on this object or one of its ancestors, or nullptr.
    template <class T> T* GetBehaviourInParents() const {
        for (const SceneNode* node = &_node; node; node = node->Parent())
            if (T* match = node->Object().GetBehaviour<T>())
                return match;
        return nullptr;
    }
    // Every behaviour of type T in this object's subtree: the object first, then depth first, children
    // in order. Inactive objects and everything under them are skipped unless includeInactive.
    template <class T> std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitSubtree(includeInactive, [&](const SceneObject& object) {
            for (const auto& behaviour : object._behaviours)
                if (auto* match = dynamic_cast<T*>(behaviour.get()); match && !IsRemoved(*behaviour))
                    found.push_back(match);
            return true;
        });
        return found;
    }
    template <class T> T* GetBehaviourInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& object) {
            found = object.GetBehaviour<T>();
            return found == nullptr;
        });
        return found;
    }
    // Walks the subtree in search order; the visitor returns false to stop.
    template <class Visitor> bool VisitSubtree(bool includeInactive, Visitor&& visit) const {
        if (!includeInactive && !_activeSelf)
            return true;
        if (!visit(*this))
            return false;
        for (const auto& child : _node._children)
            if (!child->VisitSubtree(includeInactive, visit))
                return false;
        return true;
    }

    // The object at a path relative to this one: "Child/Grandchild", "../Sibling", "." (itself);
    // inactive objects are found too. nullptr when nothing is there.
    SceneObject* FindByPath(const std::string& path);

private:
    friend class Scene;
    friend class SceneNode;

    void Attach(std::shared_ptr<Behaviour> behaviour);
    static bool IsRemoved(const Behaviour& behaviour);

    Scene& _scene;
    std::string _name;
    SceneNode _node;
    std::vector<std::shared_ptr<Behaviour>> _behaviours;
    bool _activeSelf = true;
    bool _markedForRemoval = false;
    bool _live = false;
    bool _inRoots = false;
};

std::weak_ptr<SceneObject> HandleOf(SceneObject& object);
std::weak_ptr<SceneNode> HandleOf(SceneNode& node);

} // namespace Engine
