#pragma once

#include "engine/physics/Layer.h"
#include "engine/physics/WatchedField.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsAccess;
namespace PhysicsDetail {
struct ColliderRecord;
}

// The volume a collider stands for, in its own node's space before the node's scale.
struct ShapeSpec {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    // Box: full edge lengths.
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    // Capsule: full length along `direction` (0 x, 1 y, 2 z), caps included.
    float height = 2.0f;
    int direction = 1;

    bool operator==(const ShapeSpec&) const = default;
};

// A collision volume on a scene object. It belongs to the nearest rigid body on its own object or
// above it (several colliders make one compound body); without one it is a static collider.
class Collider : public Behaviour {
public:
    WatchedField<glm::vec3, Collider> center{*this, glm::vec3(0.0f)};
    WatchedField<Layer, Collider> layer{*this, Layer::Default};

    virtual ShapeSpec Shape() const = 0;
    // The body this collider is part of, or nullptr for a static collider (or one not in the world).
    RigidBody* AttachedBody() const;
    // The collider's centre in world space.
    glm::vec3 WorldCenter() const;

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineRemoved() override;

private:
    friend struct PhysicsAccess;
    template <class, class> friend class WatchedField;
    // A field was set: the world looks at the collider's shape again at its next step.
    void FieldSet();

    PhysicsWorld* _world = nullptr;
    PhysicsDetail::ColliderRecord* _record = nullptr;
};

class BoxCollider : public Collider {
public:
    WatchedField<glm::vec3, Collider> size{*this, glm::vec3(1.0f)};
    ShapeSpec Shape() const override;
};

class SphereCollider : public Collider {
public:
    WatchedField<float, Collider> radius{*this, 0.5f};
    ShapeSpec Shape() const override;
};

class CapsuleCollider : public Collider {
public:
    WatchedField<float, Collider> radius{*this, 0.5f};
    WatchedField<float, Collider> height{*this, 2.0f};
    WatchedField<int, Collider> direction{*this, 1};
    ShapeSpec Shape() const override;
};

} // namespace Engine
