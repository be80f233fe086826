#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::SceneObject;

// The top of whatever a ray cast straight down onto the origin meets first.
float TopAtOrigin(Engine::PhysicsWorld& physics) {
    const std::optional<Engine::RaycastHit> hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
    return hit ? hit->point.y : -100.0f;
}

// Code may set any field of a collider at any time, on a static collider or on one of a kinematic
// body's: the world takes the new shape over at the next step, and a ray then meets it.
TEST(FieldsSet, ReshapeCollidersFromTheNextStep) {
    struct Case {
        const char* name;
        std::function<Engine::Collider&(SceneObject&)> make;
        std::function<void(Engine::Collider&)> set;
        float topAfter;
    };
    auto box = [](SceneObject& object) -> Engine::Collider& {
        return object.AddBehaviour<Engine::BoxCollider>();
    };
    auto sphere = [](SceneObject& object) -> Engine::Collider& {
        return object.AddBehaviour<Engine::SphereCollider>();
    };
    auto capsule = [](SceneObject& object) -> Engine::Collider& {
        auto& made = object.AddBehaviour<Engine::CapsuleCollider>();
        made.radius = 0.25f;
        made.height = 1.0f;
        return made;
    };
    // Each starts with its top at 0.5.
    const Case cases[] = {
        {"box size", box,
         [](Engine::Collider& c) {
             static_cast<Engine::BoxCollider&>(c).size = {1, 3, 1};
         },
         1.5f},
        {"centre", box,
         [](Engine::Collider& c) {
             c.center = {0, 1, 0};
         },
         1.5f},
        {"sphere radius", sphere,
         [](Engine::Collider& c) { static_cast<Engine::SphereCollider&>(c).radius = 2; }, 2.0f},
        {"capsule height", capsule,
         [](Engine::Collider& c) { static_cast<Engine::CapsuleCollider&>(c).height = 3; }, 1.5f},
        {"capsule direction", capsule,
         [](Engine::Collider& c) { static_cast<Engine::CapsuleCollider&>(c).direction = 0; }, 0.25f},
    };
    for (const Case& c : cases)
        for (const bool onBody : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onBody ? " on a body" : " on a static collider"));
            Testing::EngineFixture fixture;
            Engine::PhysicsWorld& physics = *fixture.Services().physics;
            SceneObject& object = fixture.Scene().CreateObject("Shape");
            Engine::Collider& collider = c.make(object);
            if (onBody)
                object.AddBehaviour<Engine::RigidBody>().isKinematic = true;
            fixture.Step();
            ASSERT_NEAR(TopAtOrigin(physics), 0.5f, 1e-3f);
            c.set(collider);
            fixture.Step();
            EXPECT_NEAR(TopAtOrigin(physics), c.topAfter, 1e-3f);
        }
}

// A body's settings and a collider's layer set by code on a falling ball take effect from the next
// step: made kinematic, the ball stays where it is; without gravity it keeps its speed; with the floor
// turned into a sensor it falls through the floor for the whole second.
TEST(FieldsSet, ChangeHowABallFallsFromTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Engine::RigidBody& ball, Engine::Collider& floor)> set;
        // Where the ball is a second later, from where it was and how fast it fell when the field was set.
        std::function<float(float height, float speed)> expected;
    };
    const Case cases[] = {
        {"made kinematic", [](Engine::RigidBody& ball, Engine::Collider&) { ball.isKinematic = true; },
         [](float height, float) { return height; }},
        {"gravity off", [](Engine::RigidBody& ball, Engine::Collider&) { ball.useGravity = false; },
         [](float height, float speed) { return height + speed; }},
        {"floor a sensor",
         [](Engine::RigidBody&, Engine::Collider& floor) { floor.layer = Engine::Layer::Sensor; },
         [](float height, float speed) { return height + speed - 9.81f / 2.0f; }},
        {"nothing set", [](Engine::RigidBody&, Engine::Collider&) {}, [](float, float) { return 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::EngineFixture fixture;
        Engine::BoxCollider& floor = MakeBox(fixture.Scene(), "Floor", {0, -0.5f, 0}, {20, 1, 20});
        Engine::SphereCollider& sphere = MakeSphere(fixture.Scene(), "Ball", {0, 3, 0}, 0.5f);
        auto& ball = sphere.Object().AddBehaviour<Engine::RigidBody>();
        ball.angularDrag = 0.0f;
        fixture.Step();
        const float height = sphere.Node().Position().y;
        const float speed = ball.Velocity().y;
        ASSERT_LT(speed, 0.0f);
        c.set(ball, floor);
        fixture.Step(60);
        EXPECT_NEAR(sphere.Node().Position().y, c.expected(height, speed), 0.1f);
    }
}

// A body whose fields code set and that leaves the world before the next step is forgotten by that
// step: the step takes over the fields of those still there, nothing of the one that left reaches the
// library (a step that still visited its record would read freed memory, which the sanitizer build
// reports), and the body comes back with its fields as they are when it is switched on again.
TEST(FieldsSet, ABodyThatLeavesBeforeTheNextStepIsForgotten) {
    Testing::EngineFixture fixture;
    Engine::PhysicsWorld& physics = *fixture.Services().physics;
    Engine::SphereCollider& leaving = MakeSphere(fixture.Scene(), "Leaving", {0, 3, 0}, 0.5f);
    Engine::SphereCollider& staying = MakeSphere(fixture.Scene(), "Staying", {4, 3, 0}, 0.5f);
    auto& leavingBody = leaving.Object().AddBehaviour<Engine::RigidBody>();
    auto& stayingBody = staying.Object().AddBehaviour<Engine::RigidBody>();
    fixture.Step();
    leavingBody.isKinematic = true;
    stayingBody.useGravity = false;
    leaving.Object().SetActive(false);
    // Bodies that join in the same frame take memory the one that left gave back.
    for (int i = 0; i < 4; ++i)
        MakeSphere(fixture.Scene(), "Joining", {-4.0f - 2.0f * float(i), 3, 0}, 0.5f)
            .Object()
            .AddBehaviour<Engine::RigidBody>();
    fixture.Step(30);
    EXPECT_FALSE(physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    const float stayingSpeed = stayingBody.Velocity().y;
    fixture.Step(30);
    EXPECT_NEAR(stayingBody.Velocity().y, stayingSpeed, 1e-4f);
    EXPECT_LT(stayingSpeed, 0.0f);

    leaving.Object().SetActive(true);
    const float height = leaving.Node().Position().y;
    fixture.Step(30);
    EXPECT_NEAR(leaving.Node().Position().y, height, 1e-4f);
    const std::optional<Engine::RaycastHit> hit = physics.Raycast({0, 5, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &leaving);
}

} // namespace
} // namespace PhysicsTests
