/*
 * Holds an object's own active and removal flags and its behaviours, and finds other objects by
 * path. Changes are recorded here first; the scene is then told of removals, and of activity
 * changes and new behaviours only once the object is live.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace Engine {

// The node's constructor reads _scene from this object, so _scene must stay declared before _node.
SceneObject::SceneObject(Scene& scene, std::string name)
    : _scene(scene), _name(std::move(name)), _node(*this) {}

SceneObject::~SceneObject() = default;

// Worked out by walking up on each call, so a change to an ancestor's flag counts at once.
bool SceneObject::ActiveInScene() const {
    for (const SceneNode* node = &_node; node; node = node->Parent())
        if (!node->Object()._activeSelf)
            return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    if (_live)
        _scene.UpdateActivation(*this);
}

void SceneObject::Destroy() {
    if (_markedForRemoval)
        return;
    // Marks inactive descendants too, so a later Destroy on one of them returns early and this
    // single request covers the subtree.
    VisitSubtree(true, [](const SceneObject& object) {
        const_cast<SceneObject&>(object)._markedForRemoval = true;
        return true;
    });
    _scene.RequestRemoval(*this);
}

void SceneObject::RemoveBehaviour(Behaviour& behaviour) {
    if (behaviour._object != this || behaviour._removed)
        return;
    _scene.RequestRemoval(behaviour);
}

void SceneObject::Attach(std::shared_ptr<Behaviour> behaviour) {
    // The owner is set before registering, so the scene gets a behaviour that already knows its
    // object.
    behaviour->_object = this;
    _behaviours.push_back(behaviour);
    if (_live)
        _scene.RegisterBehaviour(*behaviour);
}

bool SceneObject::IsRemoved(const Behaviour& behaviour) {
    return behaviour._removed;
}

SceneObject* SceneObject::FindByPath(const std::string& path) {
    SceneObject* current = this;
    size_t start = 0;
    // A leading slash searches only this object's own tree, and the first part must name its top:
    // "/Root/A" fails if the top is "Menu".
    if (!path.empty() && path[0] == '/') {
        // From the top of this object's tree.
        while (current->_node.Parent())
            current = &current->_node.Parent()->Object();
        start = 1;
        const size_t end = path.find('/', start);
        const std::string first =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (first != current->_name)
            return nullptr;
        if (end == std::string::npos)
            return current;
        start = end + 1;
    }
    while (start <= path.size()) {
        const size_t end = path.find('/', start);
        const std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts and "." stay on the current object, so "A//B" equals "A/B" and an empty path
        // returns this object. Among children of the same name the first wins.
        if (part == "..") {
            SceneNode* parent = current->_node.Parent();
            if (!parent)
                return nullptr;
            current = &parent->Object();
        } else if (!part.empty() && part != ".") {
            SceneObject* next = nullptr;
            for (const auto& child : current->_node._children)
                if (child->_name == part) {
                    next = child.get();
                    break;
                }
            if (!next)
                return nullptr;
            current = next;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return current;
}

std::weak_ptr<SceneObject> HandleOf(SceneObject& object) {
    return object.weak_from_this();
}

std::weak_ptr<SceneNode> HandleOf(SceneNode& node) {
    std::shared_ptr<SceneObject> owner = node.Object().shared_from_this();
    // Shares ownership with the object while pointing at its node, so the handle expires together
    // with the object.
    return std::shared_ptr<SceneNode>(owner, &node);
}

} // namespace Engine
