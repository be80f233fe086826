/*
 * Tests a ragdoll that switches a humanoid between animation and simulation. Connected bones are
 * kinematic and follow their nodes; after Disconnect the animator is stopped and the bones move
 * under gravity and impulses, until Connect stands the character up at its hips and starts the
 * animator again. Each test builds its own RagdollScene, moves the root node or pushes the hips,
 * steps the fixture and reads the bones back. Steps are a sixtieth of a second, so frame counts
 * and positions written as fractions of 60 are times and speeds.
 */
#include "engine/physics/Ragdoll.h"
#include "engine/anim/AnimationController.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"
#include "support/Humanoid.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::RigidBody;
using Testing::Humanoid;

// The rest test of a downed enemy: every bone's squared speed at most 0.1.
bool AtRest(const Humanoid& humanoid) {
    // The limit is on the square, so it stands for a speed of about 0.32. A single faster bone is
    // enough to fail, and only linear velocity counts: a bone that spins in place still passes.
    for (const RigidBody* bone : humanoid.bones)
        if (glm::length2(bone->Velocity()) > 0.1f)
            return false;
    return true;
}

// The fixture owns the scene, while the humanoid and the animator only point at objects in it, so
// they are usable no longer than the RagdollScene they came from.
struct RagdollScene {
    Testing::EngineFixture fixture;
    Humanoid humanoid;
    Engine::AnimationController* animator = nullptr;

    explicit RagdollScene(const glm::vec3& at = glm::vec3(0.0f), float yaw = 0.0f) {
        Testing::BuildGround(fixture.Scene());
        humanoid = Testing::BuildHumanoid(fixture.Scene(), at, yaw);
        animator = &humanoid.root->AddBehaviour<Engine::AnimationController>();
        fixture.Step();
    }

    // Steps until the body is at rest; the number of frames it took, or -1.
    int StepUntilAtRest(int maxFrames) {
        // It steps before it looks, so even a body already at rest gives 1. Callers can therefore
        // take any result above 0 as success.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            fixture.Step();
            if (AtRest(humanoid))
                return frame;
        }
        return -1;
    }
};

TEST(Ragdoll, ConnectedBonesAreKinematicAndFollowTheirNodes) {
    RagdollScene scene;
    Humanoid& humanoid = scene.humanoid;
    EXPECT_TRUE(humanoid.ragdoll->IsConnected());
    EXPECT_EQ(humanoid.ragdoll->HipBody(), humanoid.hips);
    EXPECT_EQ(humanoid.ragdoll->Bones().size(), 11u);
    // Half a second of free fall would drop the hips by about 1.2, so the tight height check below
    // cannot pass if gravity acts on them.
    scene.fixture.Step(30);
    for (const RigidBody* bone : humanoid.bones) {
        EXPECT_TRUE(bone->isKinematic);
        EXPECT_NEAR(glm::distance(bone->PhysicsPosition(), bone->Node().Position()), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(humanoid.hips->Node().Position().y, 1.0f, 1e-5f) << "gravity does not pull connected bones";

    // The character walks at 1 unit per second: its bones report that motion.
    for (int i = 1; i <= 10; ++i) {
        humanoid.root->Node().SetPosition({0, 0, float(i) / 60.0f});
        scene.fixture.Step();
    }
    for (const RigidBody* bone : humanoid.bones) {
        EXPECT_NEAR(bone->Velocity().z, 1.0f, 0.01f) << bone->Object().Name();
        EXPECT_NEAR(bone->PhysicsPosition().z, bone->Node().Position().z, 1e-4f);
    }
}

TEST(Ragdoll, DisconnectedBonesKeepTheMotionTheAnimationGaveThem) {
    RagdollScene scene;
    Humanoid& humanoid = scene.humanoid;
    for (int i = 1; i <= 10; ++i) {
        // Each step moves the root by 2/60, which is 2 units per second; after ten steps it is at
        // z = 0.333.
        humanoid.root->Node().SetPosition({0, 0, 2.0f * float(i) / 60.0f});
        scene.fixture.Step();
    }
    humanoid.ragdoll->Disconnect();
    EXPECT_FALSE(humanoid.ragdoll->IsConnected());
    EXPECT_TRUE(scene.animator->IsStopped());
    // Read before the next step, so this is the velocity the bones carried over from the animated
    // motion, not one the simulation built up since.
    for (const RigidBody* bone : humanoid.bones) {
        EXPECT_FALSE(bone->isKinematic);
        EXPECT_NEAR(bone->Velocity().z, 2.0f, 0.02f) << bone->Object().Name();
    }
    scene.fixture.Step();
    // One step at 2 units per second adds 0.033 to z. Asking for 0.02 leaves room for the joints
    // to hold the hips back a little.
    EXPECT_GT(humanoid.hips->Node().Position().z, 10 * 2.0f / 60.0f + 0.02f) << "it carries on forward";
}

TEST(Ragdoll, ThrownUpItReadsMovingAtOnceFallsAndComesToRestOnFlatGround) {
    RagdollScene scene;
    Humanoid& humanoid = scene.humanoid;
    // Without this the check after the throw would prove nothing, since the body might have been
    // moving already.
    ASSERT_TRUE(AtRest(humanoid)) << "a standing, unmoving character is at rest";

    humanoid.ragdoll->Disconnect();
    humanoid.hips->AddImpulse({0, 200, 0});
    EXPECT_FALSE(AtRest(humanoid)) << "the throw shows in the same frame, before any step";
    // The impulse goes to the hips alone, so right after it their speed is the impulse over their
    // own mass. Once steps run, the joints share it with the other bones.
    EXPECT_NEAR(humanoid.hips->Velocity().y, 200.0f / humanoid.hips->mass, 0.01f);

    float highest = 0.0f;
    // At 200 / 70, about 2.9 units per second, the rise ends after some 0.3 seconds, or 18 frames.
    // Thirty frames include the peak, and the maximum is kept because the body is falling again by
    // the end.
    for (int i = 0; i < 30; ++i) {
        scene.fixture.Step();
        highest = std::max(highest, humanoid.hips->Node().Position().y);
    }
    // The throw lifts the whole body of about 70 by some 0.4.
    EXPECT_GT(highest, 1.3f);

    const int frames = scene.StepUntilAtRest(5 * 60);
    ASSERT_GT(frames, 0) << "still moving after five seconds";
    for (const RigidBody* bone : humanoid.bones)
        EXPECT_LT(bone->Node().Position().y, 0.5f) << bone->Object().Name() << " should lie on the ground";
    for (const RigidBody* bone : humanoid.bones)
        EXPECT_GT(bone->Node().Position().y, -0.05f) << bone->Object().Name() << " fell through the ground";
}

// A fallen body at rest sleeps (the world leaves its bones be), and a push wakes it and throws it as
// it would have thrown it awake.
TEST(Ragdoll, AFallenBodySleepsOnceAtRestAndAPushStillThrowsIt) {
    RagdollScene scene;
    Humanoid& humanoid = scene.humanoid;
    humanoid.ragdoll->Disconnect();
    // It slumps to the ground, lies still and is asleep well within three seconds.
    scene.fixture.Step(3 * 60);
    for (const RigidBody* bone : humanoid.bones)
        EXPECT_TRUE(bone->IsAsleep()) << bone->Object().Name() << " still awake";

    // The throw now starts from the ground and not from standing height, so the rise is measured
    // from where the hips lie.
    const float lying = humanoid.hips->Node().Position().y;
    humanoid.hips->AddImpulse({0, 200, 0});
    EXPECT_FALSE(humanoid.hips->IsAsleep());
    float highest = lying;
    for (int frame = 0; frame < 30; ++frame) {
        scene.fixture.Step();
        highest = std::max(highest, humanoid.hips->Node().Position().y);
    }
    EXPECT_GT(highest - lying, 0.3f);
}

TEST(Ragdoll, ConnectStandsTheCharacterUpWhereItsHipsLie) {
    // Starting away from the origin and turned makes a Connect that ignores where the hips ended
    // up show in the checks below.
    RagdollScene scene({2, 0, 3}, 40.0f);
    Humanoid& humanoid = scene.humanoid;
    humanoid.ragdoll->Disconnect();
    humanoid.hips->AddImpulse({150, 200, 0});
    ASSERT_GT(scene.StepUntilAtRest(6 * 60), 0);
    // A copy taken before Connect, which moves the root and the hips with it.
    const glm::vec3 hips = humanoid.hips->Node().Position();
    ASSERT_GT(glm::distance(glm::vec2(hips.x, hips.z), glm::vec2(2, 3)), 0.5f) << "the throw moved it";

    humanoid.ragdoll->Connect();
    EXPECT_TRUE(humanoid.ragdoll->IsConnected());
    EXPECT_FALSE(scene.animator->IsStopped());
    const Engine::SceneNode& root = humanoid.root->Node();
    EXPECT_NEAR(root.Position().x, hips.x, 0.05f);
    EXPECT_NEAR(root.Position().z, hips.z, 0.05f);
    EXPECT_NEAR(root.Position().y, 0.0f, 0.01f) << "stands on the ground";
    // The cosine allows a tilt of about 0.8 degrees.
    EXPECT_GT(glm::dot(root.Up(), Engine::Math::Up), 0.9999f) << "upright";
    EXPECT_NEAR(humanoid.hips->Node().Position().y, 1.0f, 0.01f);
    for (const RigidBody* bone : humanoid.bones) {
        EXPECT_TRUE(bone->isKinematic);
        // No step has run since Connect, so the bodies must already have been moved along with
        // their nodes.
        EXPECT_NEAR(glm::distance(bone->PhysicsPosition(), bone->Node().Position()), 0.0f, 1e-4f);
    }
    scene.fixture.Step(30);
    EXPECT_NEAR(humanoid.hips->Node().Position().y, 1.0f, 0.01f) << "and stays up";
    EXPECT_TRUE(AtRest(humanoid));
}

// Rays, overlaps and contacts name the bone they meet, whether the character stands, walks, lies or
// has got up again.
TEST(Ragdoll, EveryQueryAndContactNamesTheBoneItMeets) {
    RagdollScene scene;
    Humanoid& humanoid = scene.humanoid;
    Engine::PhysicsWorld& physics = *scene.fixture.Services().physics;
    // Upright, a ray from the front through a bone's centre meets that bone first.
    auto expectBonesTold = [&](const char* when, bool upright = true) {
        SCOPED_TRACE(when);
        for (const RigidBody* bone : humanoid.bones) {
            const Engine::Collider* collider = bone->Object().GetBehaviour<Engine::Collider>();
            const glm::vec3 centre = collider->WorldCenter();
            if (upright) {
                // The ray starts 5 in front of the centre and ends 5 behind it. The check relies
                // on the nearest hit coming first in the list.
                const std::vector<Engine::RaycastHit> hits =
                    physics.RaycastAll(centre - glm::vec3(0, 0, 5), glm::vec3(0, 0, 1), 10.0f);
                ASSERT_FALSE(hits.empty()) << bone->Object().Name();
                EXPECT_EQ(hits.front().collider, collider) << bone->Object().Name();
            }
            // Neighbouring bones may overlap at this point, so the bone only has to be among those
            // found, not the only one.
            const std::vector<Engine::Collider*> around = physics.OverlapSphere(centre, 0.01f);
            EXPECT_NE(std::find(around.begin(), around.end(), collider), around.end())
                << bone->Object().Name();
        }
    };
    expectBonesTold("standing");
    for (int i = 1; i <= 10; ++i) {
        humanoid.root->Node().SetPosition({0, 0, float(i) / 60.0f});
        scene.fixture.Step();
    }
    expectBonesTold("walking");

    // A slow box falls on the head: the head is what it struck.
    Engine::BoxCollider& box =
        MakeBox(scene.fixture.Scene(), "Box", {0.05f, 2.2f, 10.0f / 60.0f}, glm::vec3(0.1f));
    box.Object().AddBehaviour<RigidBody>();
    auto& log = box.Object().AddBehaviour<ContactLog>();
    // Forty steps are two thirds of a second, in which a free fall covers about 2.2: ample for the
    // box to reach the head.
    scene.fixture.Step(40);
    ASSERT_FALSE(log.contacts.empty());
    EXPECT_EQ(log.contacts.front().object.Get(), &humanoid.head->Object());
    EXPECT_EQ(log.contacts.front().collider.Get(), humanoid.head->Object().GetBehaviour<Engine::Collider>());
    // Removed so that it neither disturbs the fall nor gets in the way of the later queries.
    box.Object().Destroy();

    humanoid.ragdoll->Disconnect();
    humanoid.hips->AddImpulse({0, 0, 150});
    ASSERT_GT(scene.StepUntilAtRest(6 * 60), 0);
    // In a lying body one bone can hide another from the front, so only the overlaps are checked.
    expectBonesTold("lying", false);
    humanoid.ragdoll->Connect();
    scene.fixture.Step(3);
    expectBonesTold("up again");
}

// Where the hips are put by hand before connecting: the character rises facing as they face.
TEST(Ragdoll, ConnectFacesAsTheHipsFace) {
    struct Case {
        const char* name;
        glm::quat hips;
        glm::vec3 facing;
        float groundHeight;
    };
    const glm::quat toPlusX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // This turns the front (+z) up and the head to -z, so the feet point to +z. On its back the
    // character is expected to rise facing where its feet point; face down, where its head points.
    const glm::quat onBack = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    const glm::quat faceDown = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    const Case cases[] = {
        {"upright, turned to +x", toPlusX, {1, 0, 0}, 0.0f},
        {"on its back, feet to +x", toPlusX * onBack, {1, 0, 0}, 0.0f},
        {"face down, head to -z",
         glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * faceDown,
         {0, 0, -1},
         0.0f},
        {"on its side, feet to +z", glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), {0, 0, 1}, 0.0f},
        {"on a raised deck", onBack, {0, 0, 1}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RagdollScene scene;
        // The ground at height 0 is still there below the deck, so the character has to come up on
        // the surface just under its hips.
        if (c.groundHeight > 0.0f)
            Testing::BuildGround(scene.fixture.Scene(), c.groundHeight, 5.0f);
        Humanoid& humanoid = scene.humanoid;
        humanoid.ragdoll->Disconnect();
        // No step runs between placing the hips and connecting, so gravity cannot change the pose
        // first.
        humanoid.hips->Node().SetPositionAndRotation({3, c.groundHeight + 0.15f, -2}, c.hips);
        humanoid.ragdoll->Connect();
        const Engine::SceneNode& root = humanoid.root->Node();
        EXPECT_GT(glm::dot(root.Forward(), c.facing), 0.999f);
        EXPECT_NEAR(glm::distance(root.Position(), glm::vec3(3, c.groundHeight, -2)), 0.0f, 0.01f);
    }
}

} // namespace
} // namespace PhysicsTests
