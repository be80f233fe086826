/*
 * Ties colliders to the physics world and turns their fields into the plain shape description it
 * builds from. Activation adds the collider, field changes are passed on while it is in a world,
 * and deactivation or removal takes it out.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Services.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

// Owners are settled only when the world flushes, so pending joins and leaves are worked through
// before the record is read.
RigidBody* Collider::AttachedBody() const {
    if (_world)
        _world->Flush();
    return _record && _record->owner ? _record->owner->rigidBody : nullptr;
}

glm::vec3 Collider::WorldCenter() const {
    return Node().TransformPoint(Shape().center);
}

void Collider::FieldSet() {
    if (_world)
        _world->FieldsSet(*this);
}

void Collider::EngineActivated() {
    if (PhysicsWorld* world = GetServices().physics)
        world->Add(*this);
}

void Collider::EngineDeactivated() {
    if (_world)
        _world->Remove(*this);
}

// After a deactivation the world has already cleared `_world`, so this second call does nothing.
void Collider::EngineRemoved() {
    if (_world)
        _world->Remove(*this);
}

ShapeSpec BoxCollider::Shape() const {
    ShapeSpec spec;
    spec.kind = ShapeSpec::Kind::Box;
    spec.center = center;
    spec.size = size;
    return spec;
}

ShapeSpec SphereCollider::Shape() const {
    ShapeSpec spec;
    spec.kind = ShapeSpec::Kind::Sphere;
    spec.center = center;
    spec.radius = radius;
    return spec;
}

ShapeSpec CapsuleCollider::Shape() const {
    ShapeSpec spec;
    spec.kind = ShapeSpec::Kind::Capsule;
    spec.center = center;
    spec.radius = radius;
    spec.height = height;
    spec.direction = direction;
    return spec;
}

} // namespace Engine
