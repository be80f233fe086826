/*
 * Decides which broadphase pairs a Bullet world keeps, in what order its contact manifolds are met
 * and which bodies fall asleep together. The pair filter answers as overlaps are found; later in
 * the step the island override sorts the manifolds, numbers the simulated bodies and unites them
 * through contacts, predictive contacts and constraints. Filter and sort both reach an object's
 * record through its user pointer, cast by the kind held in its user index, so the two must be set
 * together before the object enters the world.
 */
#include "engine/physics/detail/SteppedWorld.h"

#include "engine/physics/detail/PhysicsRecords.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>
#include <array>
#include <cstdint>

namespace Engine::PhysicsDetail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both sides must accept the other's group, so one cleared bit in either mask is enough to
    // drop the pair.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject())
        return false;
    return !SameRagdoll(*objectA, *objectB);
}

// A ragdoll's bones pass through one another: their joints hold them together, and pairs inside a
// fallen body, each touching its neighbours, were a fifth of a level's physics time.
bool PairFilter::SameRagdoll(const btCollisionObject& a, const btCollisionObject& b) {
    // The kind is checked before the pointers are cast to BodyRecord. A standing ragdoll's single
    // body has the kind Ragdoll and so leaves here.
    if (static_cast<OwnerKind>(a.getUserIndex()) != OwnerKind::Body ||
        static_cast<OwnerKind>(b.getUserIndex()) != OwnerKind::Body)
        return false;
    const RagdollRecord* ragdoll = static_cast<const BodyRecord*>(a.getUserPointer())->ragdoll;
    // Two bodies that belong to no ragdoll both hold null; without the first test they would
    // compare equal and pass through each other.
    return ragdoll && ragdoll == static_cast<const BodyRecord*>(b.getUserPointer())->ragdoll;
}

SteppedWorld::~SteppedWorld() {
    // Done here because the dispatcher must still be alive to take the manifolds back, so it has
    // to outlive this world.
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        getDispatcher()->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.clear();
}

std::vector<const btPersistentManifold*> SteppedWorld::PredictiveManifolds() const {
    std::vector<const btPersistentManifold*> found;
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        found.push_back(m_predictiveManifolds[i]);
    // Sorted by address for the binary search in SortManifolds. Addresses differ between runs, so
    // this order must not decide anything in the simulation.
    std::sort(found.begin(), found.end());
    return found;
}

// Bodies share an island, and so fall asleep together, when they touch (a manifold holds a point), are
// about to (a predictive contact) or are joined; the library's own rule joins every pair whose bounds
// overlap, so that the fallen lying side by side kept one another awake while any of them stirred.
void SteppedWorld::calculateSimulationIslands() {
    // Comes first, so that the unions below and the rest of the step meet the manifolds in the
    // sorted order.
    SortManifolds();
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    int index = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        // Tags index the union-find, so they run from 0 without gaps: simulated, static, simulated
        // gives 0 and 1, with no slot for the static one.
        if (!object->isStaticOrKinematicObject())
            object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1.0f);
    }
    islands.initUnionFind(index);
    btUnionFind& unions = islands.getUnionFind();
    auto unite = [&](const btCollisionObject* a, const btCollisionObject* b) {
        // Static and kinematic objects do not merge: a shared floor would otherwise tie everything
        // resting on it into one island.
        if (a && b && a->mergesSimulationIslands() && b->mergesSimulationIslands())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    };
    btDispatcher& dispatcher = *getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() > 0)
            unite(manifold->getBody0(), manifold->getBody1());
    }
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btPersistentManifold* manifold = m_predictiveManifolds[i];
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (a && b && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    }
    for (int i = 0; i < m_constraints.size(); ++i) {
        const btTypedConstraint* constraint = m_constraints[i];
        // A disabled constraint holds nothing together, so its bodies may sleep apart.
        if (!constraint->isEnabled())
            continue;
        const btRigidBody& a = constraint->getRigidBodyA();
        const btRigidBody& b = constraint->getRigidBodyB();
        if (!a.isStaticOrKinematicObject() && !b.isStaticOrKinematicObject())
            unions.unite(a.getIslandTag(), b.getIslandTag());
    }
    // Writes each body's united root back as its island tag, so it has to follow the last union.
    islands.storeIslandActivationState(this);
}

std::vector<btPersistentManifold*> SteppedWorld::LookAheadManifolds() {
    std::vector<btPersistentManifold*> found;
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        found.push_back(m_predictiveManifolds[i]);
    return found;
}

namespace {

uint32_t SerialOf(const btCollisionObject* object) {
    switch (static_cast<OwnerKind>(object->getUserIndex())) {
    case OwnerKind::Body:
        return static_cast<const BodyRecord*>(object->getUserPointer())->serial;
    case OwnerKind::StaticCollider:
        return static_cast<const ColliderRecord*>(object->getUserPointer())->serial;
    case OwnerKind::Ragdoll:
        return static_cast<const RagdollRecord*>(object->getUserPointer())->serial;
    case OwnerKind::None:
        break;
    }
    // Objects without an owner share 0, so only the later parts of the sort key tell their pairs
    // apart.
    return 0;
}

} // namespace

void SteppedWorld::SortManifolds() {
    btCollisionDispatcher& dispatcher = *static_cast<btCollisionDispatcher*>(getDispatcher());
    const int count = dispatcher.getNumManifolds();
    if (count < 2)
        return;
    struct Keyed {
        std::array<int64_t, 5> key;
        btPersistentManifold* manifold;
    };
    const std::vector<const btPersistentManifold*> predictive = PredictiveManifolds();
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(count));
    btPersistentManifold** manifolds = dispatcher.getInternalManifoldPointer();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = manifolds[i];
        const uint32_t a = SerialOf(manifold->getBody0()), b = SerialOf(manifold->getBody1());
        const bool lookAhead = std::binary_search(predictive.begin(), predictive.end(), manifold);
        // A compound's pairs hold a manifold per part: told apart by the parts their points name.
        const bool empty = manifold->getNumContacts() == 0;
        // An empty manifold has no point 0 to read; its last key stays 0 and the flag before it
        // sorts it after filled ones of the same pair.
        const btManifoldPoint* point = empty ? nullptr : &manifold->getContactPoint(0);
        // Serials 7 and 3 give 3, 7 whichever body comes first. Indices 2 and 5 give 2 * 65536 + 5
        // = 131077; widening before the multiplication keeps large indices from overflowing.
        keyed.push_back({{std::min(a, b), std::max(a, b), lookAhead ? 1 : 0, empty ? 1 : 0,
                          point ? int64_t(point->m_index0) * 65536 + point->m_index1 : 0},
                         manifold});
    }
    // Stable, so manifolds with equal keys keep the order the dispatcher had them in.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
    for (int i = 0; i < count; ++i) {
        manifolds[i] = keyed[size_t(i)].manifold;
        // The dispatcher finds a manifold's slot by this index when releasing it; left at the old
        // value, it would take out a different manifold.
        manifolds[i]->m_index1a = i;
    }
}

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

} // namespace Engine::PhysicsDetail
