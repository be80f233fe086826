#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::JointType;
using Engine::RigidBody;

// A bar of length 1 hanging from a pivot at (0, 2, 0), jointed to the world.
RigidBody& HangBar(Engine::Scene& scene, JointType type, float low, float high, float swing) {
    Engine::SceneObject& bar = scene.CreateObject("Bar");
    bar.Node().SetPosition({0, 2, 0});
    auto& body = bar.AddBehaviour<RigidBody>();
    body.angularDrag = 0.0f;
    auto& capsule = bar.AddBehaviour<Engine::CapsuleCollider>();
    capsule.radius = 0.05f;
    capsule.height = 1.0f;
    capsule.center = {0, -0.5f, 0};
    auto& joint = bar.AddBehaviour<Engine::Joint>();
    joint.type = type;
    joint.axis = type == JointType::Hinge ? glm::vec3(1, 0, 0) : glm::vec3(0, -1, 0);
    joint.lowLimit = low;
    joint.highLimit = high;
    joint.swing1 = joint.swing2 = swing;
    return body;
}

// The bar's swing from hanging straight down, in degrees; positive when its tip went backwards (-z).
float Swing(const RigidBody& bar) {
    const glm::vec3 down = bar.Node().Rotation() * glm::vec3(0, -1, 0);
    return glm::degrees(std::atan2(-down.z, -down.y));
}

TEST(Joints, HingeTurnsWithinItsLimitsAndTheRightWayRound) {
    struct Case {
        const char* name;
        // Tip speed along z.
        float push;
        float expectedMost, expectedLeast;
    };
    const Case cases[] = {
        {"swung back, up to the high limit", -8.0f, 45.0f, 0.0f},
        {"swung forward, held at the low limit", 8.0f, 0.0f, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::EngineFixture fixture;
        RigidBody& bar = HangBar(fixture.Scene(), JointType::Hinge, -10.0f, 45.0f, 0.0f);
        fixture.Step();
        // Spin about x: the tip, 0.5 below the centre of mass, moves along z.
        bar.SetAngularVelocity({-c.push / 0.5f, 0, 0});
        float most = -180.0f, least = 180.0f;
        for (int i = 0; i < 120; ++i) {
            fixture.Step();
            most = std::max(most, Swing(bar));
            least = std::min(least, Swing(bar));
            EXPECT_NEAR(glm::distance(bar.Node().Position(), glm::vec3(0, 2, 0)), 0.0f, 0.02f)
                << "stays on its pivot";
        }
        EXPECT_NEAR(c.push < 0 ? most : least, c.push < 0 ? c.expectedMost : c.expectedLeast, 3.0f);
        EXPECT_LT(most, 45.0f + 3.0f);
        EXPECT_GT(least, -10.0f - 3.0f);
    }
}

// A joint whose connected body is not in the world waits for it while other bodies come and go, holds
// from the pose in which the body joins, and lets go when the body leaves.
TEST(Joints, WaitForTheConnectedBodyAndLetGoWhenItLeaves) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    Engine::SceneObject& anchor = scene.CreateObject("Anchor");
    anchor.Node().SetPosition({0, 2, 0});
    auto& anchorBody = anchor.AddBehaviour<RigidBody>();
    anchorBody.isKinematic = true;
    anchor.AddBehaviour<Engine::SphereCollider>().radius = 0.05f;
    anchor.SetActive(false);
    RigidBody& bar = HangBar(scene, JointType::ConeTwist, 0.0f, 0.0f, 30.0f);
    bar.Object().GetBehaviour<Engine::Joint>()->connectedBody = &anchorBody;
    auto fellFromPivot = [&] { return glm::distance(bar.Node().Position(), glm::vec3(0, 2, 0)) > 0.5f; };

    // Unrelated bodies joining and leaving leave the joint waiting.
    Engine::SceneObject& ball = scene.CreateObject("Ball");
    ball.Node().SetPosition({5, 0, 0});
    ball.AddBehaviour<RigidBody>().useGravity = false;
    ball.AddBehaviour<Engine::SphereCollider>();
    fixture.Step(10);
    ball.SetActive(false);
    fixture.Step(20);
    EXPECT_TRUE(fellFromPivot()) << "no joint while the connected body is away";

    bar.Node().SetPosition({0, 2, 0});
    bar.SetVelocity({0, 0, 0});
    anchor.SetActive(true);
    for (int i = 0; i < 60; ++i) {
        fixture.Step();
        ASSERT_NEAR(glm::distance(bar.Node().Position(), glm::vec3(0, 2, 0)), 0.0f, 0.02f)
            << "held from the pose the body joined in, step " << i;
    }

    anchor.SetActive(false);
    fixture.Step(30);
    EXPECT_TRUE(fellFromPivot()) << "let go when the connected body left";
}

TEST(Joints, ConeTwistHoldsTheSwingInsideItsCone) {
    Testing::EngineFixture fixture;
    RigidBody& bar = HangBar(fixture.Scene(), JointType::ConeTwist, 0, 0, 30.0f);
    fixture.Step();
    bar.SetAngularVelocity({12.0f, 0, 12.0f});
    float most = 0.0f;
    for (int i = 0; i < 120; ++i) {
        fixture.Step();
        const glm::vec3 down = bar.Node().Rotation() * glm::vec3(0, -1, 0);
        most = std::max(most, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
    }
    EXPECT_GT(most, 25.0f);
    EXPECT_LT(most, 30.0f + 4.0f);
}

} // namespace
} // namespace PhysicsTests
