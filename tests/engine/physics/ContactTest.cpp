/*
 * Checks which collider pairs the physics world reports as contacts, how often, and what a report
 * holds. Each contact test builds a small scene in its own engine fixture, steps it, then reads
 * the ContactLog behaviours on the objects, whose contacts and frames lists run side by side. A
 * pair is logged when it starts to touch, not again while it stays together. The layer tests ask
 * the collision matrix directly, then watch bodies pass through boxes or stop at them.
 */
#include "engine/physics/PhysicsWorld.h"

#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::Collider;
using Engine::Layer;
using Engine::SceneObject;

// A weightless ball of radius 0.5 at the origin, squeezed between two walls whose faces lie at x = +-0.49.
struct Squeeze {
    SceneObject* ball;
    Collider* left;
    Collider* right;
};

// The walls come back null, for the test to fill in once it has built them. The ball gets no
// position and no gravity, so only the walls act on it.
Squeeze MakeBall(Engine::Scene& scene) {
    SceneObject& ball = scene.CreateObject("Ball");
    ball.AddBehaviour<Engine::RigidBody>().useGravity = false;
    ball.AddBehaviour<Engine::SphereCollider>().radius = 0.5f;
    ball.AddBehaviour<ContactLog>();
    return {&ball, nullptr, nullptr};
}

TEST(Contacts, TouchingTwoCollidersInOneStepGivesTwoReportsOnce) {
    struct Case {
        const char* name;
        // The walls are parts of one kinematic frame rather than two static colliders.
        bool oneBody;
    };
    for (const Case c :
         {Case{"two static walls", false}, Case{"two colliders of one kinematic body", true}}) {
        SCOPED_TRACE(c.name);
        Testing::EngineFixture fixture;
        Engine::Scene& scene = fixture.Scene();
        Squeeze squeeze = MakeBall(scene);
        SceneObject* frame = nullptr;
        if (c.oneBody) {
            frame = &scene.CreateObject("Frame");
            frame->AddBehaviour<Engine::RigidBody>().isKinematic = true;
            frame->AddBehaviour<ContactLog>();
        }
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& wall =
                scene.CreateObject(side < 0 ? "LeftWall" : "RightWall", frame ? &frame->Node() : nullptr);
            // The box is 1 wide, so its inner face is at 0.99 - 0.5 = 0.49. The ball of radius 0.5
            // thus overlaps both walls by 0.01 from the start, and the two touches begin in the
            // same step.
            wall.Node().SetPosition({side * 0.99f, 0, 0});
            auto& box = wall.AddBehaviour<Engine::BoxCollider>();
            box.size = {1, 4, 4};
            if (!frame)
                wall.AddBehaviour<ContactLog>();
            (side < 0 ? squeeze.left : squeeze.right) = &box;
        }
        // Far more steps than the touches need to begin: a lasting touch that was reported again
        // would show up as extra entries.
        fixture.Step(30);

        const ContactLog& ball = *squeeze.ball->GetBehaviour<ContactLog>();
        ASSERT_EQ(ball.contacts.size(), 2u);
        EXPECT_EQ(ball.frames[0], ball.frames[1]);
        // The order of the two reports is left open, hence the permutation. The size check above
        // has to come first, as it guards the indexing and this form of is_permutation takes both
        // ranges to be equally long.
        std::vector<Collider*> struck{ball.contacts[0].collider.Get(), ball.contacts[1].collider.Get()};
        EXPECT_TRUE(std::is_permutation(struck.begin(), struck.end(),
                                        std::vector<Collider*>{squeeze.left, squeeze.right}.begin()));
        for (const Engine::Contact& contact : ball.contacts) {
            // A contact names the object that holds the body, here the frame, while its collider
            // still tells the walls apart. A static wall has no body, so its own object is named.
            EXPECT_EQ(contact.object.Get(), frame ? frame : &contact.collider->Object());
            ASSERT_FALSE(contact.points.empty());
            // The walls' normals point back at the ball.
            const float side = contact.collider.Get() == squeeze.left ? 1.0f : -1.0f;
            // For the left wall side is 1, so the normal is near +x and the point near x = -0.49.
            // For the right wall both signs flip.
            EXPECT_GT(contact.points[0].normal.x * side, 0.9f);
            EXPECT_NEAR(contact.points[0].point.x, -side * 0.49f, 0.01f);
        }
        if (frame) {
            const ContactLog& log = *frame->GetBehaviour<ContactLog>();
            ASSERT_EQ(log.contacts.size(), 2u);
            EXPECT_EQ(log.contacts[0].object.Get(), squeeze.ball);
            EXPECT_EQ(log.contacts[1].object.Get(), squeeze.ball);
        } else {
            for (Collider* wall : {squeeze.left, squeeze.right}) {
                const ContactLog& log = *wall->Object().GetBehaviour<ContactLog>();
                ASSERT_EQ(log.contacts.size(), 1u);
                EXPECT_EQ(log.contacts[0].object.Get(), squeeze.ball);
            }
        }
    }
}

TEST(Contacts, PairsAreReportedAgainAfterTheyPartAndOnlyWithASimulatedSide) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    MakeBox(scene, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    // A kinematic crate swept through a static post touches nothing that is reported.
    Collider& crate = MakeBox(scene, "Crate", {-3, 2, 0}, {1, 1, 1});
    crate.Object().AddBehaviour<Engine::RigidBody>().isKinematic = true;
    auto& crateLog = crate.Object().AddBehaviour<ContactLog>();
    MakeBox(scene, "Post", {0, 2, 0}, {0.5f, 4, 0.5f});

    SceneObject& ball = scene.CreateObject("Ball");
    ball.Node().SetPosition({5, 0.3f, 0});
    ball.AddBehaviour<Engine::RigidBody>();
    ball.AddBehaviour<Engine::SphereCollider>().radius = 0.3f;
    auto& ballLog = ball.AddBehaviour<ContactLog>();

    // The crate moves from x = -3 to 2.9 and overlaps the post while its centre is within 0.5 +
    // 0.25 = 0.75 of x = 0, which is 15 of these steps. Neither of the two is simulated, so the
    // log has to stay empty.
    for (int i = 0; i < 60; ++i) {
        crate.Node().SetPosition({-3.0f + 0.1f * float(i), 2, 0});
        fixture.Step();
    }
    EXPECT_TRUE(crateLog.contacts.empty());
    ASSERT_EQ(ballLog.contacts.size(), 1u) << "resting on the floor is one contact";

    // Lifted off and dropped again: a new touch.
    ball.Node().SetPosition({5, 1.5f, 0});
    // The fall from 1.5 to the resting height of 0.3 takes about half a second, or 30 steps at 60
    // a second. The remaining steps leave the ball lying there.
    fixture.Step(90);
    ASSERT_EQ(ballLog.contacts.size(), 2u);
    EXPECT_EQ(ballLog.contacts[1].object.Get(), scene.FindRoot("Floor"));
}

TEST(Layers, DefaultMatrixKeepsBulletsOffThePlayerAndEachOther) {
    Testing::EngineFixture fixture;
    Engine::PhysicsWorld& physics = *fixture.Services().physics;
    struct Case {
        Layer a, b;
        bool collide;
    };
    const Case cases[] = {
        {Layer::Bullet, Layer::Player, false},  {Layer::Player, Layer::Bullet, false},
        {Layer::Bullet, Layer::Bullet, false},  {Layer::Bullet, Layer::Enemy, true},
        {Layer::Bullet, Layer::Prop, true},     {Layer::Bullet, Layer::Default, true},
        {Layer::Enemy, Layer::Ground, true},    {Layer::Player, Layer::Enemy, true},
        {Layer::Sensor, Layer::Default, false}, {Layer::Sensor, Layer::Sensor, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(physics.LayersCollide(c.a, c.b), c.collide)
            << Engine::LayerName(c.a) << " with " << Engine::LayerName(c.b);
}

TEST(Layers, BulletPassesThroughThePlayerAndOtherBulletsAndHitsWhatLiesBehind) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    Collider& player = MakeBox(scene, "Player", {0, 1, -10}, {1, 2, 1}, Layer::Player);
    auto& playerLog = player.Object().AddBehaviour<ContactLog>();
    Collider& board = MakeBox(scene, "Board", {0, 1, 10}, {2, 2, 0.1f});
    SceneObject& bullet = MakeBullet(scene, {0, 1, -20}, {0, 0, 50});
    // A second bullet flies head-on along the same line and stops at the player's side of the board.
    SceneObject& other = MakeBullet(scene, {0, 1, 9}, {0, 0, -50});
    MakeBox(scene, "Backstop", {0, 1, -25}, {2, 2, 0.1f});
    // At 50 units a second the bullets meet after about 0.29 seconds, near z = -5.5, and reach
    // their targets 30 and 34 units away within this one second. They cover about 0.83 units a
    // step, far more than the boards' thickness of 0.1.
    fixture.Step(60);

    EXPECT_TRUE(playerLog.contacts.empty());
    const auto& hits = bullet.GetBehaviour<ContactLog>()->contacts;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider.Get(), &board);
    const auto& otherHits = other.GetBehaviour<ContactLog>()->contacts;
    ASSERT_EQ(otherHits.size(), 1u);
    EXPECT_EQ(otherHits[0].object.Get(), scene.FindRoot("Backstop"));
}

TEST(Layers, MatrixChangesTakeEffectOnBodiesAlreadyInTheWorld) {
    Testing::EngineFixture fixture;
    Engine::Scene& scene = fixture.Scene();
    MakeBox(scene, "Deck", {0, -0.5f, 0}, {10, 1, 10}, Layer::Prop);
    MakeBox(scene, "Ground", {0, -5.5f, 0}, {10, 1, 10}, Layer::Ground);
    Collider& crate = MakeBox(scene, "Crate", {0, 0.5f, 0}, {1, 1, 1}, Layer::Enemy);
    crate.Object().AddBehaviour<Engine::RigidBody>();
    fixture.Step(30);
    EXPECT_NEAR(crate.Node().Position().y, 0.5f, 0.05f);

    fixture.Services().physics->SetLayersCollide(Layer::Enemy, Layer::Prop, false);
    // The crate has to fall 5 units, from the deck's top at 0 to the ground's at -5, which takes
    // about 61 steps. With many fewer than 90 it would still be in the air.
    fixture.Step(90);
    EXPECT_NEAR(crate.Node().Position().y, -4.5f, 0.05f);
}

} // namespace
} // namespace PhysicsTests
