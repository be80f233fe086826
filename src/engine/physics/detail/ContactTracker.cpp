#include "engine/physics/detail/ContactTracker.h"

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsRecords.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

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
    _current.clear();
    _begun.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0)
            continue;
        const bool lookAhead = std::binary_search(predictive.begin(), predictive.end(), manifold);
        // The points of one manifold mostly name the same two colliders: a pair found touching
        // before is not looked up again for them.
        uint64_t known = 0;
        // A point's colliders depend only on its bodies' part indices, mostly the same for all points.
        int index0 = -1, index1 = -1;
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            if (j == 0 || point.m_index0 != index0)
                a = ColliderOf(manifold->getBody0(), index0 = point.m_index0);
            if (j == 0 || point.m_index1 != index1)
                b = ColliderOf(manifold->getBody1(), index1 = point.m_index1);
            if (!a || !b || a == b)
                continue;
            const uint64_t key = PairKey(a->serial, b->serial);
            if (key == known)
                continue;
            if (std::binary_search(_touching.begin(), _touching.end(), key)) {
                _current.push_back(key);
                known = key;
                continue;
            }
            // A look-ahead point the solver acted on is a hit even though the surfaces never meet: the
            // fast body was turned away before its real shape arrived.
            if (lookAhead ? point.getAppliedImpulse() <= 0.0f : point.getDistance() > TouchDistance)
                continue;
            _current.push_back(key);
            // Few pairs begin in one step, so they are searched in order of beginning.
            auto pair =
                std::find_if(_begun.begin(), _begun.end(), [&](const Begun& x) { return x.key == key; });
            if (pair == _begun.end())
                pair = _begun.insert(_begun.end(), Begun{key, a, b, {}, {}});
            // The library's normal points from the second body's surface towards the first.
            const glm::vec3 normal = FromBullet(point.m_normalWorldOnB);
            const ContactPoint onB{lookAhead ? SurfaceOfLookAhead(*manifold, point)
                                             : FromBullet(point.getPositionWorldOnB()),
                                   normal};
            const ContactPoint onA{lookAhead ? onB.point : FromBullet(point.getPositionWorldOnA()), -normal};
            pair->forA.push_back(pair->a == a ? onB : onA);
            pair->forB.push_back(pair->a == a ? onA : onB);
        }
    }
    std::sort(_current.begin(), _current.end());
    _current.erase(std::unique(_current.begin(), _current.end()), _current.end());
    _touching.swap(_current);

    std::vector<ContactReport> reports;
    for (Begun& pair : _begun) {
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
