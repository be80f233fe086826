/*
 * Runs the physics step in a fixed order and applies changes that code asks for between steps. A
 * step takes over what changed in the scene, lets Bullet simulate, writes the results back and
 * only then delivers contacts. Changes to layers, gravity or a single body first drop the cached
 * list of lagging objects, because queries made between steps reuse it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Services.h"
#include "engine/physics/detail/StandingRagdolls.h"
#include "engine/physics/detail/WorldImpl.h"

namespace Engine {

using namespace PhysicsDetail;

PhysicsWorld& PhysicsWorld::Install(ModuleHost& host) {
    auto& world = static_cast<PhysicsWorld&>(host.AddModule(std::make_unique<PhysicsWorld>()));
    host.GetServices().physics = &world;
    return world;
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    _impl->TakeOverScene(dt);
    _impl->TakeStandingMotion(dt);
    // With 0 substeps Bullet advances once by exactly dt instead of cutting the time into fixed
    // steps of its own.
    _impl->world.stepSimulation(dt, 0);
    _impl->HastenBonesRest(dt);
    NameStruckParts(_impl->world, _impl->world.LookAheadManifolds());
    _impl->KeepApartFromFastBodies();
    _impl->WriteBack();
    _impl->NoteSynced();
    _impl->ForgetLagging();
    ContactTracker::Deliver(_impl->contacts.Collect(_impl->dispatcher, _impl->world.PredictiveManifolds()));
}

void PhysicsWorld::SceneUnloading() {
    _impl->ForgetLagging();
    _impl->contacts.Clear();
    // These point at the scene that is going away, so none may outlive it.
    _impl->syncedScene = nullptr;
    _impl->passScene = nullptr;
    _impl->scaleScene = nullptr;
    _impl->parentScene = nullptr;
}

void PhysicsWorld::SetLayersCollide(Layer a, Layer b, bool collide) {
    _impl->ForgetLagging();
    _impl->SetCollide(a, b, collide);
    _impl->RefreshFilters();
}

bool PhysicsWorld::LayersCollide(Layer a, Layer b) const {
    // Each layer has a row of bits, one per layer: for Bullet (2) and Player (1) this reads bit 1
    // of row 2.
    return (_impl->matrix[static_cast<int>(a)] >> static_cast<int>(b)) & 1u;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->ForgetLagging();
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBullet(gravity));
    for (auto& record : _impl->bodies)
        if (record->inWorld)
            _impl->ApplySettings(*record, true);
}

void PhysicsWorld::Flush() {
    _impl->Flush();
}

void PhysicsWorld::SyncBody(RigidBody& body, bool teleport) {
    _impl->ForgetLagging();
    _impl->Flush();
    BodyRecord* record = PhysicsAccess::Record(body);
    // Even after the flush a body outside the world has no record, and then nothing is moved.
    if (!record || !record->body)
        return;
    _impl->ApplySettings(*record, false);
    _impl->MoveBody(*record, NodePlacement(body.Node()), teleport);
}

} // namespace Engine
