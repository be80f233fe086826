#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

// The placement of one scene object in the tree: local position, rotation and scale, a parent and
// ordered children. World placement is derived from the parents and cached until something moves.
// A move costs the same however much hangs below the node: the node takes a stamp from the scene's
// placement count, and a cached world placement holds while no node on the chain up to the top has a
// later stamp than the one it was worked out at.
class SceneNode {
public:
    explicit SceneNode(SceneObject& object);
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    SceneObject& Object() const { return _object; }
    const std::string& Name() const;

    SceneNode* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    SceneNode& Child(size_t index) const;
    SceneObject& ChildObject(size_t index) const { return *_children[index]; }
    // Moves this node under `parent` (or to the top level with nullptr), at the end of its children.
    // With keepWorld the world placement stays as it was; otherwise the local placement does.
    void SetParent(SceneNode* parent, bool keepWorld = true);
    bool IsDescendantOf(const SceneNode& other) const;

    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    glm::vec3 LocalEuler() const;
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    void SetLocalEuler(const glm::vec3& degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;
    // Turns the node so that its forward axis points along `direction` (world up kept upright).
    void SetForward(const glm::vec3& direction);
    // Rotates about an axis given in world space, through the node's own position.
    void RotateAroundWorldAxis(const glm::vec3& axis, float degrees);

    const glm::mat4& WorldMatrix() const;
    // Changes whenever the node or an ancestor moves: the same count at two reads means the world
    // placement has not changed between them.
    uint64_t MoveCount() const { return Refresh(); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;

private:
    friend class SceneObject;
    friend class Scene;

    void MarkWorldDirty();
    // Works the world placement out again if a node on the chain moved since it last was; returns the
    // latest stamp on the chain.
    uint64_t Refresh() const;
    uint64_t ChainStamp() const;
    void DetachFromParent();

    static constexpr uint64_t Never = UINT64_MAX;

    // What the check that a world placement is current reads comes first, to share a cache line.
    SceneObject& _object;
    SceneNode* _parent = nullptr;
    // The scene's placement count, raised by every change of placement in the scene.
    uint64_t* _placementCount;
    // The scene's count when this node's own placement or parent last changed.
    uint64_t _stamp = 0;
    // The latest stamp on the chain when the world placement was worked out, and the scene's count
    // when it was last found current (no stamp anywhere can be later while the count stays).
    mutable uint64_t _worldStamp = Never;
    mutable uint64_t _checkedAt = Never;
    std::vector<std::shared_ptr<SceneObject>> _children;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    mutable glm::mat4 _world{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Engine
