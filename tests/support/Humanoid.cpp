/*
 * Builds a jointed humanoid and a ground box in code, so physics tests need no model files. The
 * builder works from the hips outwards: each bone is created under its parent's node, given a
 * collider and then joined to the parent's body, which must exist by then. The result holds plain
 * pointers into the scene, so it is of use only while those objects live.
 */
#include "support/Humanoid.h"

#include "engine/physics/Collider.h"
#include "engine/physics/DecalProjector.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"

namespace Testing {

namespace {

using Engine::RigidBody;

constexpr glm::vec3 Up{0, 1, 0}, Down{0, -1, 0}, Side{1, 0, 0};

// Position and bend are relative to the parent bone, so moving or turning one bone carries the
// whole chain below it.
RigidBody& AddBone(Engine::Scene& scene, Engine::SceneNode& parent, const std::string& name,
                   const glm::vec3& local, const glm::vec3& bend, float mass) {
    Engine::SceneObject& bone = scene.CreateObject(name, &parent);
    bone.Node().SetLocalPosition(local);
    bone.Node().SetLocalEuler(bend);
    auto& body = bone.AddBehaviour<RigidBody>();
    body.mass = mass;
    // Bones start kinematic, so the figure holds its pose until something makes them dynamic.
    body.isKinematic = true;
    body.drag = 0.05f;
    body.angularDrag = 0.3f;
    return body;
}

// The centre is in the bone's own space; the caller sets the size or radius on the returned
// collider.
template <class C> C& AddCollider(RigidBody& bone, const glm::vec3& center) {
    auto& collider = bone.Object().AddBehaviour<C>();
    collider.center = center;
    collider.layer = Engine::Layer::Enemy;
    return collider;
}

void AddBox(RigidBody& bone, const glm::vec3& size, const glm::vec3& center) {
    AddCollider<Engine::BoxCollider>(bone, center).size = size;
}

// The bone's origin is the joint at the limb's top, so the capsule is centred half a length below.
// An arm of 0.3 is centred at -0.15 and ends at -0.3, where the next bone begins.
void AddLimb(RigidBody& bone, float radius, float length) {
    auto& capsule = AddCollider<Engine::CapsuleCollider>(bone, {0, -length / 2, 0});
    capsule.radius = radius;
    capsule.height = length;
    capsule.direction = 1;
}

// One angle serves both swing directions, which makes the cone round; the twist about the axis is
// limited separately.
void ConeTwist(RigidBody& bone, RigidBody& parent, const glm::vec3& axis, float swing, float twist) {
    auto& joint = bone.Object().AddBehaviour<Engine::Joint>();
    joint.connectedBody = &parent;
    joint.type = Engine::JointType::ConeTwist;
    joint.axis = axis;
    joint.swing1 = joint.swing2 = swing;
    joint.twist = twist;
}

// About the x axis; positive angles swing the bone's far end backwards.
void Hinge(RigidBody& bone, RigidBody& parent, float low, float high) {
    auto& joint = bone.Object().AddBehaviour<Engine::Joint>();
    joint.connectedBody = &parent;
    joint.type = Engine::JointType::Hinge;
    joint.axis = Side;
    joint.lowLimit = low;
    joint.highLimit = high;
}

} // namespace

// Compares exact names and returns null when none matches.
RigidBody* Humanoid::Bone(const std::string& name) const {
    for (RigidBody* bone : bones)
        if (bone->Object().Name() == name)
            return bone;
    return nullptr;
}

Humanoid BuildHumanoid(Engine::Scene& scene, const glm::vec3& position, float yawDegrees,
                       Engine::SceneNode* parent) {
    Humanoid humanoid;
    humanoid.root = &scene.CreateObject("Humanoid", parent);
    humanoid.root->Node().SetPosition(position);
    humanoid.root->Node().SetRotation(glm::angleAxis(glm::radians(yawDegrees), Up));
    std::vector<RigidBody*>& bones = humanoid.bones;

    // Arms hang a little out from the body and knees are slightly bent, so that a limp body folds
    // rather than balancing on its feet. Nothing overlaps but jointed neighbours.
    RigidBody& hips = AddBone(scene, humanoid.root->Node(), "Hips", {0, 1.0f, 0}, {}, 16.0f);
    AddBox(hips, {0.34f, 0.2f, 0.2f}, {});
    bones.push_back(&hips);

    // Spine and legs hang from the hips, head and arms from the spine; the bones' local offsets
    // add up along these chains.
    RigidBody& spine = AddBone(scene, hips.Node(), "Spine", {0, 0.1f, 0}, {}, 14.0f);
    AddBox(spine, {0.36f, 0.38f, 0.2f}, {0, 0.19f, 0});
    ConeTwist(spine, hips, Up, 25, 20);
    bones.push_back(&spine);

    // The head sphere's centre is at 1.0 + 0.1 + 0.43 + 0.12 = 1.65 above the feet.
    RigidBody& head = AddBone(scene, spine.Node(), "Head", {0, 0.43f, 0}, {}, 5.5f);
    AddCollider<Engine::SphereCollider>(head, {0, 0.12f, 0}).radius = 0.12f;
    ConeTwist(head, spine, Up, 40, 45);
    bones.push_back(&head);
    // The hat sits just above the sphere's top at 0.24. It has no body and is left out of the bone
    // list.
    scene.CreateObject("Hat", &head.Node()).Node().SetLocalPosition({0, 0.25f, 0});

    // The sign of the side mirrors both the shoulder offset and the 5 degree tilt, so either arm
    // leans away from the body.
    for (const float side : {-1.0f, 1.0f}) {
        const std::string prefix = side < 0 ? "Left" : "Right";
        RigidBody& upper = AddBone(scene, spine.Node(), prefix + "UpperArm", {side * 0.24f, 0.34f, 0},
                                   {0, 0, side * 5}, 2.5f);
        AddLimb(upper, 0.05f, 0.3f);
        ConeTwist(upper, spine, Down, 70, 30);
        RigidBody& lower =
            AddBone(scene, upper.Node(), prefix + "LowerArm", {0, -0.3f, 0}, {-10, 0, 0}, 1.5f);
        AddLimb(lower, 0.045f, 0.3f);
        // The elbow folds forwards only, and its starting bend of -10 lies inside the range from
        // -130 to 0.
        Hinge(lower, upper, -130, 0);
        bones.insert(bones.end(), {&upper, &lower});
    }
    for (const float side : {-1.0f, 1.0f}) {
        const std::string prefix = side < 0 ? "Left" : "Right";
        // Hip offset, thigh and shin add up to 0.05 + 0.45 + 0.5 = 1.0, the height of the hips,
        // which brings the feet to the root's origin apart from the slight bends.
        RigidBody& upper =
            AddBone(scene, hips.Node(), prefix + "UpperLeg", {side * 0.1f, -0.05f, 0}, {-3, 0, 0}, 8.5f);
        AddLimb(upper, 0.07f, 0.45f);
        ConeTwist(upper, hips, Down, 50, 20);
        RigidBody& lower = AddBone(scene, upper.Node(), prefix + "LowerLeg", {0, -0.45f, 0}, {6, 0, 0}, 4.5f);
        AddLimb(lower, 0.06f, 0.5f);
        // The knee folds the opposite way to the elbow; its starting bend of 6 is inside 0 to 130.
        Hinge(lower, upper, 0, 130);
        bones.insert(bones.end(), {&upper, &lower});
    }

    humanoid.hips = &hips;
    humanoid.head = &head;
    // The ragdoll is added once the bones, colliders and joints below the root are complete.
    humanoid.ragdoll = &humanoid.root->AddBehaviour<Engine::Ragdoll>();
    humanoid.ragdoll->hips = &hips;
    humanoid.projector = &humanoid.root->AddBehaviour<Engine::DecalProjector>();
    return humanoid;
}

Engine::SceneObject& BuildGround(Engine::Scene& scene, float height, float halfWidth) {
    Engine::SceneObject& ground = scene.CreateObject("Ground");
    // The box is 1 thick, so a centre half a unit below the height puts the top face exactly on
    // it.
    ground.Node().SetPosition({0, height - 0.5f, 0});
    auto& box = ground.AddBehaviour<Engine::BoxCollider>();
    box.size = {2 * halfWidth, 1.0f, 2 * halfWidth};
    box.layer = Engine::Layer::Ground;
    return box.Object();
}

} // namespace Testing
