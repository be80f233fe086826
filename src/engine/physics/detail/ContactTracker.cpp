#include "engine/physics/detail/ContactTracker.h"

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <unordered_map>

namespace Engine::PhysicsDetail {

namespace {

// A manifold point this close (or closer) makes a pair touch; once touching, the pair stays so while
// the library keeps any point for it, so resting contacts that hover around zero are reported once.
constexpr float TouchDistance = 0.01f;

uint64_t PairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// A look-ahead point holds the fast body's centre where its swept sphere meets the other collider;
// one swept radius back along the normal lies the struck surface.
glm::vec3 SurfaceOfLookAhead(const btPersistentManifold& manifold, const btManifoldPoint& point) {
    const btVector3 surface =
        point.getPositionWorldOnB() - point.m_normalWorldOnB * manifold.getBody0()->getCcdSweptSphereRadius();
    return FromBullet(surface);
}

} // namespace

std::vector<ContactReport>
ContactTracker::Collect(btCollisionDispatcher& dispatcher,
                        const std::vector<const btPersistentManifold*>& predictive) {
    struct Begun {
        ColliderRecord* a;
        ColliderRecord* b;
        std::vector<ContactPoint> forA, forB;
    };
    std::vector<Begun> begun;
    std::unordered_map<uint64_t, size_t> begunIndex;
    std::unordered_set<uint64_t> current;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const bool lookAhead = std::binary_search(predictive.begin(), predictive.end(), manifold);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderRecord* a = ColliderOf(manifold->getBody0(), point.m_index0);
            ColliderRecord* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b)
                continue;
            const uint64_t key = PairKey(a->serial, b->serial);
            if (_touching.count(key)) {
                current.insert(key);
                continue;
            }
            // A look-ahead point the solver acted on is a hit even though the surfaces never meet: the
            // fast body was turned away before its real shape arrived.
            if (lookAhead ? point.getAppliedImpulse() <= 0.0f : point.getDistance() > TouchDistance)
                continue;
            current.insert(key);
            auto [entry, added] = begunIndex.emplace(key, begun.size());
            if (added)
                begun.push_back({a, b, {}, {}});
            Begun& pair = begun[entry->second];
            // The library's normal points from the second body's surface towards the first.
            const glm::vec3 normal = FromBullet(point.m_normalWorldOnB);
            const ContactPoint onB{lookAhead ? SurfaceOfLookAhead(*manifold, point)
                                             : FromBullet(point.getPositionWorldOnB()),
                                   normal};
            const ContactPoint onA{lookAhead ? onB.point : FromBullet(point.getPositionWorldOnA()), -normal};
            pair.forA.push_back(pair.a == a ? onB : onA);
            pair.forB.push_back(pair.a == a ? onA : onB);
        }
    }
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
