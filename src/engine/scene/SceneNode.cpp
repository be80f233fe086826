/*
 * Keeps a node's local placement and tree links, and works its world placement out on demand.
 * Local setters store the value and take a new stamp from the count the whole scene shares;
 * readers of world position and rotation go through Refresh, which rebuilds the cached matrix only
 * when the latest stamp up the chain has changed. World setters convert through the parent and end
 * in the local setters. World scale is not cached but multiplied up the chain on each call.
 */
#include "engine/scene/SceneNode.h"

#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// Bit for bit, so that a value set again (an animation pose held still, a paused frame) leaves the
// node as it is, while -0 against 0 still counts as a change as it would in what follows.
template <class Value> bool SameBits(const Value& a, const Value& b) {
    return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

} // namespace

// The stamp starts at 0 and the cached one at Never, so the first Refresh finds them different and
// builds the matrix.
SceneNode::SceneNode(SceneObject& object)
    : _object(object), _placementCount(&object._scene._placementVersion) {}

const std::string& SceneNode::Name() const {
    return _object.Name();
}

SceneNode& SceneNode::Child(size_t index) const {
    return _children[index]->Node();
}

bool SceneNode::IsDescendantOf(const SceneNode& other) const {
    for (const SceneNode* node = _parent; node; node = node->_parent)
        if (node == &other)
            return true;
    return false;
}

void SceneNode::DetachFromParent() {
    // A node taken out of the tree keeps the world placement it had worked out, and so do the nodes
    // below it; one that moved since it last worked its placement out works it out from its own alone.
    const uint64_t chain = ChainStamp();
    // Must run while _parent is still set. Taking the chain's latest stamp as its own keeps the
    // cached matrix valid: with own stamp 3, parent 8 and cached 8, the node leaves with 8, and
    // Refresh sees no change.
    _stamp = chain == _worldStamp ? chain : ++*_placementCount;
    auto& siblings = _parent ? _parent->_children : _object._scene._roots;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const std::shared_ptr<SceneObject>& o) { return o.get() == &_object; });
    if (it != siblings.end())
        siblings.erase(it);
    _parent = nullptr;
    _object._inRoots = false;
}

// Does nothing if the new parent is the node itself or lies below it, since that would close the
// tree into a loop.
void SceneNode::SetParent(SceneNode* parent, bool keepWorld) {
    if (parent == this || (parent && parent->IsDescendantOf(*this)))
        return;
    // Read before the links change, as all four depend on the old ancestors.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const bool wasActive = _object.ActiveInScene();

    // Holds the object alive between leaving the old list and joining the new one; the old list
    // may have its only other owner.
    std::shared_ptr<SceneObject> self = _object.shared_from_this();
    if (_parent || _object._inRoots)
        DetachFromParent();
    _parent = parent;
    // Objects not live yet (one being attached, a template being put together) are known to nothing
    // that follows the scene's tree.
    if (_object._live) {
        ++_object._scene._scaleVersion;
        ++_object._scene._parentVersion;
    }
    // An object that is not live and gets no parent joins no list, so whoever moves it must hold a
    // pointer to it.
    if (parent) {
        parent->_children.push_back(self);
    } else if (_object._live) {
        _object._scene._roots.push_back(self);
        _object._inRoots = true;
    }
    // A fresh stamp is later than every stamp in the new chain, so the world placement is rebuilt
    // under the new parent.
    MarkWorldDirty();

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Divides per component, so world scale 2 under a parent of scale 4 becomes local 0.5; the
        // floor keeps a parent scale of 0 from dividing by zero.
        SetLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    if (_object._live && wasActive != _object.ActiveInScene())
        _object._scene.UpdateActivation(_object);
}

glm::vec3 SceneNode::LocalEuler() const {
    return Math::ToEuler(_localRotation);
}

void SceneNode::SetLocalPosition(const glm::vec3& position) {
    if (SameBits(position, _localPosition))
        return;
    _localPosition = position;
    MarkWorldDirty();
}

void SceneNode::SetLocalRotation(const glm::quat& rotation) {
    // Normalized before the comparison because the stored value is: (2, 0, 0, 0) counts as no
    // change from (1, 0, 0, 0).
    const glm::quat normalized = glm::normalize(rotation);
    if (SameBits(normalized, _localRotation))
        return;
    _localRotation = normalized;
    MarkWorldDirty();
}

void SceneNode::SetLocalScale(const glm::vec3& scale) {
    if (SameBits(scale, _localScale))
        return;
    _localScale = scale;
    if (_object._live)
        ++_object._scene._scaleVersion;
    MarkWorldDirty();
}

void SceneNode::SetLocalEuler(const glm::vec3& degrees) {
    SetLocalRotation(Math::FromEuler(degrees));
}

const glm::mat4& SceneNode::WorldMatrix() const {
    Refresh();
    return _world;
}

uint64_t SceneNode::Refresh() const {
    const uint64_t now = *_placementCount;
    // An unchanged count means no node in the scene has moved since the last check, so the walk up
    // is skipped.
    if (_checkedAt == now)
        return _worldStamp;
    // Refreshing the parent first also brings its matrix and rotation up to date for the products
    // below.
    const uint64_t chain = _parent ? std::max(_stamp, _parent->Refresh()) : _stamp;
    if (chain != _worldStamp) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _world = _parent ? _parent->_world * local : local;
        _worldRotation = _parent ? glm::normalize(_parent->_worldRotation * _localRotation) : _localRotation;
        _worldStamp = chain;
    }
    _checkedAt = now;
    return chain;
}

// Finds the same maximum as Refresh but rebuilds nothing, so DetachFromParent can compare it with
// the stamp of the cached matrix.
uint64_t SceneNode::ChainStamp() const {
    uint64_t chain = _stamp;
    for (const SceneNode* node = _parent; node; node = node->_parent)
        chain = std::max(chain, node->_stamp);
    return chain;
}

glm::vec3 SceneNode::Position() const {
    return glm::vec3(WorldMatrix()[3]);
}

glm::quat SceneNode::Rotation() const {
    WorldMatrix();
    return _worldRotation;
}

// A plain product per component that ignores rotations between the levels: x scales 2 and 3 give
// 6.
glm::vec3 SceneNode::LossyScale() const {
    const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
    return parentScale * _localScale;
}

void SceneNode::SetPosition(const glm::vec3& position) {
    if (_parent)
        SetLocalPosition(glm::vec3(glm::inverse(_parent->WorldMatrix()) * glm::vec4(position, 1.0f)));
    else
        SetLocalPosition(position);
}

void SceneNode::SetRotation(const glm::quat& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left to cancel it.
    if (_parent)
        SetLocalRotation(glm::inverse(_parent->Rotation()) * rotation);
    else
        SetLocalRotation(rotation);
}

void SceneNode::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 SceneNode::Forward() const {
    return Rotation() * Math::Forward;
}
glm::vec3 SceneNode::Up() const {
    return Rotation() * Math::Up;
}
glm::vec3 SceneNode::Right() const {
    return Rotation() * Math::Right;
}

void SceneNode::SetForward(const glm::vec3& direction) {
    SetRotation(Math::LookRotation(direction));
}

void SceneNode::RotateAroundWorldAxis(const glm::vec3& axis, float degrees) {
    const glm::vec3 unit = Math::Normalized(axis);
    if (unit == glm::vec3(0.0f))
        return;
    // Multiplying on the left applies the turn in world axes, after the node's present rotation.
    SetRotation(glm::angleAxis(glm::radians(degrees), unit) * Rotation());
}

glm::vec3 SceneNode::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneNode::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

// Descendants are not touched; they notice on their next Refresh. If the count goes from 7 to 8,
// this node gets 8, and a child cached at 5 finds 8 in its chain and rebuilds.
void SceneNode::MarkWorldDirty() {
    _stamp = ++*_placementCount;
}

} // namespace Engine
