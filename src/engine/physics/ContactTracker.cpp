/*
 * Turns the contact points the library holds after a step into one-time "contact began" reports
 * and hands them to the behaviours of the objects involved. Collect compares the pairs touching
 * now with those remembered from the previous call, and Deliver then runs the handlers. Collecting
 * ends before delivery starts, so handlers cannot disturb the walk over the manifolds.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <unordered_map>

namespace Engine::PhysicsDetail {

namespace {

// A manifold point this close (or closer) makes a pair touch; once touching, the pair stays so while
// the library keeps any point for it, so resting contacts that hover around zero are reported once.
constexpr float TouchDistance = 0.01f;

// Gives the same key whichever collider comes first: serials 3 and 7 yield (3 << 32) | 7 in both
// orders.
uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

} // namespace

// `skip` must be sorted, as it is searched by bisection.
std::vector<ContactReport> ContactTracker::Collect(btCollisionDispatcher& dispatcher,
                                                   const std::vector<const btPersistentManifold*>& skip) {
    struct Begun {
        ColliderRecord* a;
        ColliderRecord* b;
        std::vector<ContactPoint> forA, forB;
    };
    // New pairs are kept in a vector in the order they are met, with the map used only for lookup,
    // so the order of reports does not depend on hashing.
    std::vector<Begun> begun;
    std::unordered_map<uint64_t, size_t> begunIndex;
    std::unordered_set<uint64_t> current;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (std::binary_search(skip.begin(), skip.end(), manifold))
            continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderRecord* a = ColliderOf(manifold->getBody0(), point.m_index0);
            ColliderRecord* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b)
                continue;
            const uint64_t key = PairKey(a->serial, b->serial);
            // A pair that touched before needs only a remaining point, at whatever distance. A gap
            // of 0.02 does not begin a contact, 0.005 does, and a later 0.02 keeps it going
            // without a new report.
            if (_touching.count(key)) {
                current.insert(key);
                continue;
            }
            if (point.getDistance() > TouchDistance)
                continue;
            current.insert(key);
            auto [entry, added] = begunIndex.emplace(key, begun.size());
            if (added)
                begun.push_back({a, b, {}, {}});
            Begun& pair = begun[entry->second];
            // The library's normal points from the second body's surface towards the first.
            const ContactPoint onB{FromBullet(point.getPositionWorldOnB()),
                                   FromBullet(point.m_normalWorldOnB)};
            const ContactPoint onA{FromBullet(point.getPositionWorldOnA()),
                                   -FromBullet(point.m_normalWorldOnB)};
            // Another manifold may hold the same pair with its bodies swapped, so sides are
            // matched against the pair as first stored. Each side receives the points on the
            // other's surface.
            pair.forA.push_back(pair.a == a ? onB : onA);
            pair.forB.push_back(pair.a == a ? onA : onB);
        }
    }
    // Pairs without any point left drop out here and are reported afresh when they next touch.
    _touching.swap(current);

    std::vector<ContactReport> reports;
    for (Begun& pair : begun) {
        reports.push_back({ObjectOf(*pair.a).weak_from_this(),
                           Contact{&ObjectOf(*pair.b), pair.b->collider, std::move(pair.forA)}});
        reports.push_back({ObjectOf(*pair.b).weak_from_this(),
                           Contact{&ObjectOf(*pair.a), pair.a->collider, std::move(pair.forB)}});
    }
    return reports;
}

void ContactTracker::Deliver(const std::vector<ContactReport>& reports) {
    for (const ContactReport& report : reports) {
        // An earlier handler may have destroyed the receiver; locking skips it then, and otherwise
        // keeps it alive while its behaviours run.
        std::shared_ptr<SceneObject> receiver = report.receiver.lock();
        if (!receiver)
            continue;
        // A handler may add or remove behaviours; the list is walked as it was.
        const std::vector<std::shared_ptr<Behaviour>> behaviours = receiver->Behaviours();
        for (const auto& behaviour : behaviours)
            if (!behaviour->IsRemoved())
                behaviour->EngineContactBegin(report.contact);
    }
}

} // namespace Engine::PhysicsDetail
