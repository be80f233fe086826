#pragma once

#include "engine/physics/Contact.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace Engine::PhysicsDetail {

struct ColliderRecord;

// One side's view of a pair that began to touch: whom to tell, and what they struck.
struct ContactReport {
    std::weak_ptr<SceneObject> receiver;
    Contact contact;
};

// Finds the collider pairs that began to touch in a step, from the library's contact manifolds.
class ContactTracker {
public:
    // The pairs touching now that did not touch after the previous step, two reports each. The
    // manifolds in `predictive` (sorted) hold continuous collision's look-ahead points: a pair counts
    // as touching there once the solver pushed on such a point.
    std::vector<ContactReport> Collect(btCollisionDispatcher& dispatcher,
                                       const std::vector<const btPersistentManifold*>& predictive);
    // Tells every behaviour on each receiving object.
    static void Deliver(const std::vector<ContactReport>& reports);
    void Clear() { _touching.clear(); }

private:
    struct Begun {
        uint64_t key;
        ColliderRecord* a;
        ColliderRecord* b;
        std::vector<ContactPoint> forA, forB;
    };

    // Pairs touching after the previous step, as sorted keys; kept with the step's scratch lists so
    // that a step with no new pair allocates nothing.
    std::vector<uint64_t> _touching;
    std::vector<uint64_t> _current;
    std::vector<Begun> _begun;
};

} // namespace Engine::PhysicsDetail
