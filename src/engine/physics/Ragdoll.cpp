/*
 * Hands a character's bones over from animation to physics and back. Letting go stores each bone's
 * local pose and the hips' placement relative to the root; taking back moves the root to where the
 * hips came to lie, then lays the stored pose under it. The connected flag starts true, so a pose
 * is stored before one is ever restored.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/Services.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
// How far above the hips the search for the ground starts, and how far down it reaches.
constexpr float GroundProbeLift = 0.5f;
// Counted from the raised start, so the ray ends 9.5 units below the hips.
constexpr float GroundProbeReach = 10.0f;
} // namespace

// The search runs anew on each call, so Connect also makes a body kinematic that was added since
// Disconnect, though it has no stored pose.
std::vector<RigidBody*> Ragdoll::Bones() const {
    return Object().GetBehavioursInChildren<RigidBody>();
}

AnimationController* Ragdoll::Animator() const {
    if (AnimationController* set = animator.Get())
        return set;
    return Object().GetBehaviour<AnimationController>();
}

void Ragdoll::Disconnect() {
    if (!_connected)
        return;
    PhysicsWorld* world = GetServices().physics;
    if (world)
        world->Flush();
    _connected = false;

    const std::vector<RigidBody*> bones = Bones();
    _pose.clear();
    for (RigidBody* bone : bones)
        _pose.push_back({&bone->Node(), bone->Node().LocalPosition(), bone->Node().LocalRotation()});
    if (RigidBody* hip = HipBody()) {
        const glm::quat rootRotation = Node().Rotation();
        _hipsInRoot = glm::inverse(rootRotation) * (hip->Node().Position() - Node().Position());
        _hipsTurn = glm::inverse(rootRotation) * hip->Node().Rotation();
    }

    // A kinematic bone's velocity is the motion its node made over the last step.
    for (RigidBody* bone : bones) {
        // Both velocities are read while the bone still follows its node, and set again once
        // SyncBody has made it dynamic; setting the flag alone would wait for the next step.
        const glm::vec3 velocity = bone->Velocity();
        const glm::vec3 spin = bone->AngularVelocity();
        bone->isKinematic = false;
        if (world)
            world->SyncBody(*bone, false);
        bone->SetVelocity(velocity);
        bone->SetAngularVelocity(spin);
    }
    if (AnimationController* controller = Animator())
        controller->Stop();
}

void Ragdoll::Connect() {
    if (_connected)
        return;
    PhysicsWorld* world = GetServices().physics;
    if (world)
        world->Flush();
    // The root moves first, while the hips still lie where physics left them; restoring the pose
    // earlier would lose that place.
    StandRootAtHips();
    for (const SavedPose& saved : _pose)
        if (SceneNode* node = saved.node.Get()) {
            node->SetLocalPosition(saved.position);
            node->SetLocalRotation(saved.rotation);
        }
    _connected = true;
    for (RigidBody* bone : Bones()) {
        bone->isKinematic = true;
        // As a teleport, so the jump from lying to standing does not count as bone speed.
        if (world)
            world->SyncBody(*bone, true);
    }
    if (AnimationController* controller = Animator())
        controller->Restart();
}

void Ragdoll::StandRootAtHips() {
    RigidBody* hip = HipBody();
    if (!hip)
        return;
    const glm::vec3 hipsPosition = hip->Node().Position();
    // The root's turn that would give the hips their present turn, had they their standing pose.
    const glm::quat asRoot = hip->Node().Rotation() * glm::inverse(_hipsTurn);
    const glm::vec3 forward = asRoot * Math::Forward;
    // Upright, forward.y is 0 and facing is plain forward. On the back it is 1 and facing becomes
    // minus up, towards the feet; face down it is -1 and gives plus up.
    const glm::vec3 up = asRoot * Math::Up;
    // Lying on the back the character rises facing its feet, lying face down facing its head.
    glm::vec3 facing = forward - forward.y * up;
    facing.y = 0.0f;
    // A facing with almost no horizontal length names no direction, so the root keeps its turn.
    const glm::quat rotation = glm::length(facing) > 1e-4f ? Math::LookRotation(facing) : Node().Rotation();

    // With hips at (5, 0.3, 2) and an offset of (0, 1, 0) this gives (5, -0.7, 2); the height is
    // then replaced by the root's own, or by the ground's if the ray finds it.
    glm::vec3 position = hipsPosition - rotation * _hipsInRoot;
    position.y = Node().Position().y;
    if (PhysicsWorld* world = GetServices().physics) {
        const glm::vec3 start = hipsPosition + Math::Up * GroundProbeLift;
        // Hits come nearest first, so the first that is neither the character's own nor a sensor
        // is the ground.
        for (const RaycastHit& hit : world->RaycastAll(start, -Math::Up, GroundProbeReach)) {
            const SceneNode& struck = hit.collider->Node();
            if (&struck == &Node() || struck.IsDescendantOf(Node()) || hit.collider->layer == Layer::Sensor)
                continue;
            position.y = hit.point.y;
            break;
        }
    }
    Node().SetPositionAndRotation(position, rotation);
}

} // namespace Engine
