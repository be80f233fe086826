/*
 * Connects a scene behaviour to its Bullet body. Velocity and placement calls go through one
 * helper, which lets the world catch up before handing out the library body. Setters ask for this
 * body to be synced, while getters only flush the world. Without a library body, setters do
 * nothing and getters fall back to zero or the node's own placement.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Services.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

namespace Engine {

using namespace PhysicsDetail;

namespace {
// The library body, brought up to date with the scene first; nullptr when the body is not in a world.
btRigidBody* Prepared(const RigidBody& body, PhysicsWorld* world, bool sync) {
    if (!world)
        return nullptr;
    if (sync)
        world->SyncBody(const_cast<RigidBody&>(body), false);
    else
        world->Flush();
    BodyRecord* record = PhysicsAccess::Record(const_cast<RigidBody&>(body));
    // A record can exist before BuildBody has given it a library body.
    if (!record || !record->body)
        return nullptr;
    TakeDeferredMotion(*record);
    return record->body.get();
}
} // namespace

void RigidBody::FieldSet() {
    // A field set outside a world needs no notice, since building the body applies the settings by
    // force.
    if (_world)
        _world->FieldsSet(*this);
}

glm::vec3 RigidBody::Velocity() const {
    const btRigidBody* body = Prepared(*this, _world, false);
    return body ? FromBullet(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = Prepared(*this, _world, true)) {
        body->setLinearVelocity(ToBullet(velocity));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        body->activate(true);
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    const btRigidBody* body = Prepared(*this, _world, false);
    return body ? FromBullet(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    if (btRigidBody* body = Prepared(*this, _world, true)) {
        body->setAngularVelocity(ToBullet(velocity));
        body->activate(true);
    }
}

void RigidBody::AddVelocityChange(const glm::vec3& change) {
    btRigidBody* body = Prepared(*this, _world, true);
    // A kinematic body follows its node, so pushes are ignored.
    if (!body || body->isKinematicObject())
        return;
    body->setLinearVelocity(body->getLinearVelocity() + ToBullet(change));
    body->activate(true);
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
    btRigidBody* body = Prepared(*this, _world, true);
    if (!body || body->isKinematicObject())
        return;
    // Bullet divides by the mass: an impulse of 10 on mass 2 adds 5 units per second.
    body->applyCentralImpulse(ToBullet(impulse));
    body->activate(true);
}

bool RigidBody::IsAsleep() const {
    const btRigidBody* body = Prepared(*this, _world, false);
    // Kinematic bodies have deactivation disabled, so they do not report sleep.
    return body && body->getActivationState() == ISLAND_SLEEPING;
}

glm::vec3 RigidBody::PhysicsPosition() const {
    const btRigidBody* body = Prepared(*this, _world, false);
    if (!body)
        return Node().Position();
    // The library transform is the node's placement composed with com, so the inverse undoes that
    // offset. Unrotated, with com 1 up and the body at height 5, the node is at 4.
    return Compose(FromBullet(body->getWorldTransform()), Inverse(_record->com)).position;
}

glm::quat RigidBody::PhysicsRotation() const {
    const btRigidBody* body = Prepared(*this, _world, false);
    if (!body)
        return Node().Rotation();
    return Compose(FromBullet(body->getWorldTransform()), Inverse(_record->com)).rotation;
}

void RigidBody::EngineActivated() {
    if (PhysicsWorld* world = GetServices().physics)
        world->Add(*this);
}

void RigidBody::EngineDeactivated() {
    if (_world)
        _world->Remove(*this);
}

void RigidBody::EngineRemoved() {
    if (_world)
        _world->Remove(*this);
}

} // namespace Engine
