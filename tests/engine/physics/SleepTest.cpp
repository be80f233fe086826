#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::SceneObject;

// A crate at rest long enough to fall asleep, on a support that is then taken away: the crate falls
// instead of hanging in the air.
TEST(Sleep, ABodyAsleepOnWhatIsRemovedFalls) {
    struct Case {
        const char* name;
        bool supportSimulated;
    };
    for (const Case c : {Case{"static support", false}, Case{"simulated support", true}}) {
        Testing::EngineFixture fixture;
        Engine::Scene& scene = fixture.Scene();
        MakeBox(scene, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        auto& support = MakeBox(scene, "Support", {0, 0.5f, 0}, {1, 1, 1});
        if (c.supportSimulated)
            support.Object().AddBehaviour<Engine::RigidBody>();
        auto& crate = MakeBox(scene, "Crate", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
        auto& body = crate.Object().AddBehaviour<Engine::RigidBody>();
        fixture.Step(5 * 60);
        ASSERT_NEAR(crate.Node().Position().y, 1.25f, 0.05f) << c.name << ": resting on the support";
        ASSERT_FLOAT_EQ(glm::length(body.Velocity()), 0.0f) << c.name << ": asleep";

        support.Object().Destroy();
        fixture.Step(60);
        EXPECT_LT(crate.Node().Position().y, 0.5f) << c.name << ": fell to the floor";
    }
}

// A body beside another that keeps moving, close enough for their bounds to overlap but not touching,
// falls asleep on its own; the moving one then rolling into it wakes it and pushes it away.
TEST(Sleep, ABodyBesideAMovingOneSleepsUntilItIsStruck) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    MakeBox(scene, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& crate = MakeBox(scene, "Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    auto& crateBody = crate.Object().AddBehaviour<Engine::RigidBody>();
    // Three centimetres from the crate's side, turning on the spot about the upright.
    auto& ball = MakeSphere(scene, "Ball", {0.58f, 0.25f, 0}, 0.25f);
    auto& ballBody = ball.Object().AddBehaviour<Engine::RigidBody>();
    for (int frame = 0; frame < 3 * 60; ++frame) {
        ballBody.SetAngularVelocity({0, 10, 0});
        fixture.Step();
    }
    ASSERT_FALSE(ballBody.IsAsleep());
    ASSERT_TRUE(crateBody.IsAsleep()) << "kept awake by a body it does not touch";

    ballBody.SetAngularVelocity({0, 0, 0});
    ballBody.SetVelocity({-3, 0, 0});
    fixture.Step(30);
    EXPECT_FALSE(crateBody.IsAsleep());
    EXPECT_LT(crate.Node().Position().x, -0.1f) << "pushed by the ball";
}

} // namespace
} // namespace PhysicsTests
