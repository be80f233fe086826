#pragma once

#include <btBulletDynamicsCommon.h>
#include <vector>

// The library's world as the physics world runs it: which pairs are tested, in which order the
// manifolds are met, and how large its pools are.
namespace Engine::PhysicsDetail {

// Pairs are tested only where the layer matrix allows it, one side is simulated and the two are not
// bones of one ragdoll: static and kinematic colliders neither push nor report each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    static bool SameRagdoll(const btCollisionObject& a, const btCollisionObject& b);
};

// The dynamics world, with a look at which manifolds hold the predictive contacts of continuous
// collision: those points lie where a fast body will be, not where two surfaces touch.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // The predictive manifolds of a step are handed back at the start of the next; those of the last
    // step are handed back here, or they would outlive the world.
    ~SteppedWorld() override;

    void SortManifolds();

    std::vector<const btPersistentManifold*> PredictiveManifolds() const;

    // The solver and the contact reports meet the manifolds in the order they lie in the dispatcher,
    // which follows the broadphase's history (when pairs were found and lost, how its trees grew). They
    // are put in an order of the objects' own alone first, so that a run plays the same however the
    // broadphase came to hold what it holds (for example with or without queries between steps).
    // Islands are then made of the bodies that touch or are joined.
    void calculateSimulationIslands() override;

    std::vector<btPersistentManifold*> LookAheadManifolds();
};

// The library's default pools hold 4096 manifolds and pair algorithms, all touched at start-up; a
// level keeps far fewer, and past the pool the library takes memory from the heap.
btDefaultCollisionConstructionInfo SmallPools();

} // namespace Engine::PhysicsDetail
