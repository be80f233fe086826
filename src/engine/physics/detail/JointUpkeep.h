#pragma once

#include "engine/physics/detail/PhysicsRecords.h"

#include <memory>
#include <vector>

class btDynamicsWorld;

namespace Engine::PhysicsDetail {

// The joints in the world and their constraints. A joint's constraint is built once both of its bodies
// are in the world, rebuilt whenever either body is rebuilt, and acts while either body is simulated.
// Only the joints that something happened to are looked at: those still waiting for their bodies,
// those of bodies that were rebuilt, and those of bodies that changed between kinematic and simulated.
// They are looked at in the order the joints joined, so that constraints enter the library world in
// the same order as if every joint were looked at.
class JointUpkeep {
public:
    explicit JointUpkeep(btDynamicsWorld& world) : _world(world) {}
    JointUpkeep(const JointUpkeep&) = delete;
    JointUpkeep& operator=(const JointUpkeep&) = delete;
    ~JointUpkeep() { Clear(); }

    // Takes every constraint out of the world and forgets the joints (their links to records too).
    void Clear();

    JointRecord& Add(Joint& joint, uint32_t serial);
    void Remove(JointRecord& record);

    // The body's frame changed: its joints are built again at the next Settle.
    void BodyRebuilt(const BodyRecord& body);
    // The body turned kinematic or simulated: its joints' switches are set at the next ApplySwitches.
    void BodyKindChanged(const BodyRecord& body);
    // The body leaves: the constraints that hold it go (its joints wait for a body again).
    void BodyLeaving(const BodyRecord& body);

    // Builds the constraints of the joints waiting for their bodies and of rebuilt bodies.
    void Settle();
    // Builds again the constraints that hold this body, at once.
    void SettleBody(const BodyRecord& body);
    // A joint acts while either of its bodies is simulated.
    void ApplySwitches();

private:
    void Destroy(JointRecord& record);
    void Ensure(JointRecord& record);
    void Wait(JointRecord& record);
    // The joints whose constraints hold the body, in the order they joined.
    static std::vector<JointRecord*> JointsOf(const BodyRecord& body);

    btDynamicsWorld& _world;
    // In no particular order: a joint leaves in constant time.
    std::vector<std::unique_ptr<JointRecord>> _joints;
    // Joints with no constraint; joints of rebuilt bodies; joints whose switch is due.
    std::vector<JointRecord*> _waiting;
    std::vector<JointRecord*> _stale;
    std::vector<JointRecord*> _switchDue;
};

} // namespace Engine::PhysicsDetail
