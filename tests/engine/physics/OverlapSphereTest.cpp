#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::Collider;
using Engine::Layer;
using Engine::SceneObject;

// The query is a sphere of radius 1 at the origin; each collider sits on the +x axis just inside or
// just outside its reach.
TEST(OverlapSphere, FindsVolumesUpToTheEdgeOfTheRadius) {
    struct Case {
        const char* name;
        std::function<Collider&(Engine::Scene&)> build;
        bool found;
    };
    auto capsule = [](float x) {
        return [x](Engine::Scene& scene) -> Collider& {
            SceneObject& object = scene.CreateObject("Capsule");
            object.Node().SetPosition({x, 0, 0});
            auto& shape = object.AddBehaviour<Engine::CapsuleCollider>();
            shape.radius = 0.25f;
            shape.height = 2.0f;
            return shape;
        };
    };
    const Case cases[] = {
        {"sphere surface 0.01 inside",
         [](Engine::Scene& s) -> Collider& {
             return MakeSphere(s, "S", {1.49f, 0, 0}, 0.5f);
         },
         true},
        {"sphere surface 0.01 outside",
         [](Engine::Scene& s) -> Collider& {
             return MakeSphere(s, "S", {1.51f, 0, 0}, 0.5f);
         },
         false},
        {"box face 0.01 inside",
         [](Engine::Scene& s) -> Collider& {
             return MakeBox(s, "B", {1.49f, 0, 0}, {1, 1, 1});
         },
         true},
        {"box face 0.01 outside",
         [](Engine::Scene& s) -> Collider& {
             return MakeBox(s, "B", {1.51f, 0, 0}, {1, 1, 1});
         },
         false},
        {"box corner outside though its bounds reach in",
         [](Engine::Scene& s) -> Collider& {
             return MakeBox(s, "B", {1.2f, 1.2f, 0}, {1, 1, 1});
         },
         false},
        {"capsule side 0.01 inside", capsule(1.24f), true},
        {"capsule side 0.01 outside", capsule(1.26f), false},
        {"box centre offset brings it in",
         [](Engine::Scene& s) -> Collider& {
             Engine::BoxCollider& box = MakeBox(s, "B", {2.0f, 0, 0}, {1, 1, 1});
             box.center = {-0.6f, 0, 0};
             return box;
         },
         true},
        {"sensor layer is found too",
         [](Engine::Scene& s) -> Collider& {
             return MakeSphere(s, "S", {1.2f, 0, 0}, 0.5f, Layer::Sensor);
         },
         true},
        {"bullet layer is found too",
         [](Engine::Scene& s) -> Collider& {
             return MakeSphere(s, "S", {1.2f, 0, 0}, 0.5f, Layer::Bullet);
         },
         true},
        {"part of a simulated body",
         [](Engine::Scene& s) -> Collider& {
             Engine::SphereCollider& sphere = MakeSphere(s, "S", {1.45f, 0, 0}, 0.5f);
             sphere.Object().AddBehaviour<Engine::RigidBody>().useGravity = false;
             return sphere;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::EngineFixture fixture;
        Collider& collider = c.build(fixture.Scene());
        const std::vector<Collider*> found = fixture.Services().physics->OverlapSphere({0, 0, 0}, 1.0f);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u);
        if (c.found && !found.empty()) {
            EXPECT_EQ(found[0], &collider);
        }
    }
}

TEST(OverlapSphere, ListsEachColliderOnceInJoinOrderAndSkipsInactiveOnes) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    Collider& far = MakeSphere(scene, "Far", {0, 0, 1.2f}, 0.5f);
    // A compound body: each of its colliders counts on its own.
    SceneObject& cart = scene.CreateObject("Cart");
    cart.AddBehaviour<Engine::RigidBody>().isKinematic = true;
    Collider& body = cart.AddBehaviour<Engine::BoxCollider>();
    SceneObject& wheel = scene.CreateObject("Wheel", &cart.Node());
    wheel.Node().SetLocalPosition({0.8f, 0, 0});
    Collider& wheelCollider = wheel.AddBehaviour<Engine::SphereCollider>();
    Collider& outside = MakeSphere(scene, "Outside", {0, 0, 5}, 0.5f);
    Collider& hidden = MakeSphere(scene, "Hidden", {0, 0, 0}, 0.5f);
    hidden.Object().SetActive(false);
    Collider& near = MakeSphere(scene, "Near", {0.1f, 0, 0}, 0.2f);

    Engine::PhysicsWorld& physics = *fixture.Services().physics;
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.0f),
              (std::vector<Collider*>{&far, &body, &wheelCollider, &near}));

    // Moved by code: the query sees the scene as it is now, without a step. A collider switched on
    // again joins anew, so it comes last.
    outside.Node().SetPosition({0, 0, 1});
    hidden.Object().SetActive(true);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.0f),
              (std::vector<Collider*>{&far, &body, &wheelCollider, &outside, &near, &hidden}));
    far.Object().Destroy();
    fixture.Step();
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.0f),
              (std::vector<Collider*>{&body, &wheelCollider, &outside, &near, &hidden}));
}

// Queries between two steps find a collider where its node is now, however often it moved since the
// step and whatever was asked in between, and the next step takes it to where it was last moved:
// static colliders and kinematic bodies alike.
TEST(OverlapSphere, AndRaysFollowWhatMovesBetweenSteps) {
    for (const bool onBody : {false, true}) {
        SCOPED_TRACE(onBody ? "kinematic body" : "static collider");
        Testing::EngineFixture fixture;
        Engine::PhysicsWorld& physics = *fixture.Services().physics;
        Collider& box = MakeBox(fixture.Scene(), "Box", {0, 0, 0}, {1, 1, 1});
        if (onBody)
            box.Object().AddBehaviour<Engine::RigidBody>().isKinematic = true;
        fixture.Step();
        for (const float x : {3.0f, 6.0f, 0.0f}) {
            box.Node().SetPosition({x, 0, 0});
            for (const float at : {0.0f, 3.0f, 6.0f}) {
                const bool there = at == x;
                EXPECT_EQ(physics.Raycast({at, 5, 0}, {0, -1, 0}, 10.0f).has_value(), there)
                    << "ray at " << at << ", box at " << x;
                EXPECT_EQ(physics.OverlapSphere({at, 0, 0}, 0.1f).size(), there ? 1u : 0u)
                    << "sphere at " << at << ", box at " << x;
            }
        }
        // Moved after the last query, it is where it was moved to in the library after the step.
        box.Node().SetPosition({9, 0, 0});
        fixture.Step();
        EXPECT_FALSE(physics.PeekRaycastAll({9, 5, 0}, {0, -1, 0}, 10.0f).empty());
        EXPECT_TRUE(physics.PeekRaycastAll({0, 5, 0}, {0, -1, 0}, 10.0f).empty());
    }
}

TEST(OverlapSphere, ASceneLoadedAnewStartsWithAnEmptyWorld) {
    Testing::EngineFixture fixture;
    MakeSphere(fixture.Scene(), "Old", {0, 0, 0}, 0.5f);
    Engine::PhysicsWorld& physics = *fixture.Services().physics;
    ASSERT_EQ(physics.OverlapSphere({0, 0, 0}, 1.0f).size(), 1u);
    ASSERT_TRUE(fixture.GetEngine().LoadScene(0));
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(physics.RaycastAll({0, 5, 0}, {0, -1, 0}, 10.0f).empty());
    Collider& fresh = MakeSphere(fixture.Scene(), "New", {0, 0, 0}, 0.5f);
    fixture.Step();
    EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 1.0f), std::vector<Collider*>{&fresh});
}

} // namespace
} // namespace PhysicsTests

namespace {

// A static box keeps its object's turn: a long thin wall turned a quarter round blocks the ray that
// would pass beside it unturned, and lets through the one it would have blocked.
TEST(StaticColliders, TakeTheirObjectsRotation) {
    Testing::EngineFixture fixture;
    Engine::BoxCollider& wall = PhysicsTests::MakeBox(fixture.Scene(), "Wall", {0, 0, 0}, {8.0f, 2.0f, 0.2f});
    wall.Node().SetLocalEuler({0, 90, 0});
    fixture.Step();
    Engine::PhysicsWorld& physics = *fixture.Services().physics;
    // Unturned, the wall would run along x; turned, it runs along z.
    EXPECT_TRUE(physics.Raycast({-5, 0, 3}, {1, 0, 0}, 10.0f).has_value());
    EXPECT_FALSE(physics.Raycast({3, 0, -5}, {0, 0, 1}, 10.0f).has_value());
}

} // namespace
