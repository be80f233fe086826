// Setting the physics world up and tearing it down, and the layer matrix.

#include "engine/physics/detail/WorldImpl.h"

namespace Engine {

using namespace PhysicsDetail;

PhysicsWorld::Impl::Impl() {
    world.setGravity(ToBullet(gravity));
    // Set before any object joins, since the filter is asked when a pair is found.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Bounding boxes are refreshed by hand for objects that code moves; the library refreshes the
    // active ones during the step.
    world.setForceUpdateAllAabbs(false);
    // All layers collide at first; the calls below only clear single bits, so they must come after
    // this.
    for (int a = 0; a < LayerCount; ++a)
        matrix[a] = ~0u;
    SetCollide(Layer::Bullet, Layer::Player, false);
    SetCollide(Layer::Bullet, Layer::Bullet, false);
    // The loop passes Sensor itself as well, so two sensors make no pair either.
    for (int a = 0; a < LayerCount; ++a)
        SetCollide(Layer::Sensor, static_cast<Layer>(a), false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& ragdoll : ragdolls)
        if (!ragdoll->bones.empty())
            world.removeRigidBody(ragdoll->body.get());
    // Constraints refer to their bodies, so they go before the bodies are removed below.
    joints.Clear();
    for (auto& record : colliders) {
        if (record->object)
            world.removeCollisionObject(record->object.get());
        // The collider may live on after this world, and must not keep pointers to a record about
        // to be freed.
        PhysicsAccess::Record(*record->collider) = nullptr;
        PhysicsAccess::World(*record->collider) = nullptr;
    }
    for (auto& record : bodies) {
        if (record->inWorld)
            world.removeRigidBody(record->body.get());
        PhysicsAccess::Record(*record->rigidBody) = nullptr;
        PhysicsAccess::World(*record->rigidBody) = nullptr;
    }
}

void PhysicsWorld::Impl::SetCollide(Layer a, Layer b, bool collide) {
    const int ia = static_cast<int>(a), ib = static_cast<int>(b);
    if (collide) {
        // Both rows change to keep the matrix symmetric: layers 2 and 5 set bit 5 in row 2 and bit
        // 2 in row 5. Objects already in the world keep their old masks until RefreshFilters.
        matrix[ia] |= 1u << ib;
        matrix[ib] |= 1u << ia;
    } else {
        matrix[ia] &= ~(1u << ib);
        matrix[ib] &= ~(1u << ia);
    }
}

void PhysicsWorld::Impl::RefreshFilters() {
    for (auto& record : bodies)
        if (record->inWorld)
            ApplySettings(*record, true);
    for (auto& record : colliders)
        if (record->object) {
            // Group and mask are handed over on joining, so the object leaves and joins again; its
            // old pairs go with it and are filtered anew.
            world.removeCollisionObject(record->object.get());
            world.addCollisionObject(record->object.get(), GroupOf(record->builtLayer),
                                     MaskOf(record->builtLayer));
        }
    for (auto& record : ragdolls)
        if (!record->bones.empty()) {
            // One body stands for all the bones, so the first bone's layer serves for the whole;
            // the test above ensures there is one.
            const Layer layer = record->bones.front()->layer;
            world.removeRigidBody(record->body.get());
            world.addRigidBody(record->body.get(), GroupOf(layer), MaskOf(layer));
        }
}

} // namespace Engine
