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

} // namespace
} // namespace PhysicsTests
