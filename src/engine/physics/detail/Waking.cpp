#include "engine/physics/detail/Waking.h"

#include <btBulletCollisionCommon.h>

namespace Engine::PhysicsDetail {

namespace {

// Bounds are widened by this much, so that a body resting just above its support is found.
constexpr btScalar TouchMargin = 0.05f;

struct WakeCallback : btBroadphaseAabbCallback {
    const btCollisionObject* leaving = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object != leaving && !object->isStaticOrKinematicObject())
            object->activate(true);
        return true;
    }
};

} // namespace

void WakeTouching(btCollisionWorld& world, const btCollisionObject& leaving) {
    btVector3 low, high;
    leaving.getCollisionShape()->getAabb(leaving.getWorldTransform(), low, high);
    const btVector3 margin(TouchMargin, TouchMargin, TouchMargin);
    WakeCallback wake;
    wake.leaving = &leaving;
    world.getBroadphase()->aabbTest(low - margin, high + margin, wake);
}

} // namespace Engine::PhysicsDetail
