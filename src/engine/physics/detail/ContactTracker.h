#pragma once

#include "engine/physics/Contact.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace Engine::PhysicsDetail {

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
    std::unordered_set<uint64_t> _touching;
};

} // namespace Engine::PhysicsDetail
