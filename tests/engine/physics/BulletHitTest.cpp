/*
 * Fires fast bullets along +z at targets near the origin and checks the contacts that both sides
 * log. Each case builds its target in a fresh engine, adds a log to it, fires from z = -30 and
 * runs well past the moment of impact, so a second report would be counted too. The contacts must
 * name the right object and collider, lie on the surface and have normals that face the side that
 * logged them. The first test covers direct hits, the second near misses that continuous collision
 * turns into hits.
 */
#include "PhysicsTestScene.h"
#include "support/EngineFixture.h"
#include "support/Humanoid.h"

#include <functional>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace PhysicsTests {
namespace {

using Engine::Collider;
using Engine::SceneObject;

// Plain pointers into the scene that built the target; they hold while that scene's fixture lives.
struct Target {
    SceneObject* object;
    Collider* collider;
    // Where the bullet's path (along +z) meets the target's front surface.
    float frontZ;
};

struct BulletCase {
    const char* name;
    // Where the bullet flies: x and y of its path along +z.
    glm::vec2 path;
    // Called once per case with that case's own scene, so no target is in the way of another's
    // bullet.
    std::function<Target(Engine::Scene&)> build;
};

// A bullet at 50 units per second, fired from 30 units away, strikes each of these exactly once.
TEST(BulletHit, FastBulletStrikesThinAndSmallTargetsOnce) {
    const BulletCase cases[] = {
        {"board 0.1 thick",
         {0, 1.0f},
         [](Engine::Scene& scene) {
             Collider& board = MakeBox(scene, "Board", {0, 1, 0}, {1.0f, 1.0f, 0.1f}, Engine::Layer::Prop);
             return Target{&board.Object(), &board, -0.05f};
         }},
        {"static head-sized sphere",
         {0, 1.0f},
         [](Engine::Scene& scene) {
             Collider& head = MakeSphere(scene, "Head", {0, 1, 0}, 0.12f, Engine::Layer::Enemy);
             return Target{&head.Object(), &head, -0.12f};
         }},
        {"kinematic head-sized sphere",
         {0, 1.0f},
         [](Engine::Scene& scene) {
             Collider& head = MakeSphere(scene, "Head", {0, 1, 0}, 0.12f, Engine::Layer::Enemy);
             auto& body = head.Object().AddBehaviour<Engine::RigidBody>();
             // Moved by code and not by forces, yet the bullet must report it just as it does the
             // static sphere.
             body.isKinematic = true;
             return Target{&head.Object(), &head, -0.12f};
         }},
        {"head of a standing humanoid",
         {0, 1.65f},
         [](Engine::Scene& scene) {
             Testing::Humanoid humanoid = Testing::BuildHumanoid(scene);
             // The bone itself is expected in the contact, not the humanoid's root, so the game
             // can tell a head hit from others.
             return Target{&humanoid.head->Object(), humanoid.head->Object().GetBehaviour<Collider>(),
                           -0.12f};
         }},
        {"hinged lower leg of a standing humanoid",
         {0.1f, 0.3f},
         [](Engine::Scene& scene) {
             Testing::Humanoid humanoid = Testing::BuildHumanoid(scene);
             // The path at x = 0.1 and height 0.3 meets the right lower leg, which hangs on a
             // joint and is not fixed in place.
             SceneObject& shin = humanoid.Bone("RightLowerLeg")->Object();
             return Target{&shin, shin.GetBehaviour<Collider>(), -0.06f};
         }},
    };
    for (const BulletCase& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::EngineFixture fixture;
        const Target target = c.build(fixture.Scene());
        // Added before the bullet is fired, so the log is there when the contact happens.
        auto& targetLog = target.object->AddBehaviour<ContactLog>();
        SceneObject& bullet = MakeBullet(fixture.Scene(), {c.path.x, c.path.y, -30.0f}, {0, 0, 50});
        // The bullet covers about 0.83 units in a frame of 1/60 s, many times the board's
        // thickness, so checking only where it stands after each frame could miss the board. It
        // arrives after about 0.6 s, or 36 frames; the rest of the 90 leave time for an unwanted
        // second contact.
        fixture.Step(90);

        const auto& hits = bullet.GetBehaviour<ContactLog>()->contacts;
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].object.Get(), target.object);
        EXPECT_EQ(hits[0].collider.Get(), target.collider);
        ASSERT_FALSE(hits[0].points.empty());
        for (const Engine::ContactPoint& point : hits[0].points) {
            EXPECT_NEAR(point.point.z, target.frontZ, 0.03f);
            // For the bullet the normal points back at it, against its flight; in the target's log
            // it points along the flight. A dot product above 0.8 allows about 37 degrees of
            // deviation.
            EXPECT_GT(glm::dot(point.normal, glm::vec3(0, 0, -1)), 0.8f);
        }

        ASSERT_EQ(targetLog.contacts.size(), 1u);
        EXPECT_EQ(targetLog.contacts[0].object.Get(), &bullet);
        EXPECT_EQ(targetLog.contacts[0].collider.Get(), bullet.GetBehaviour<Collider>());
        ASSERT_FALSE(targetLog.contacts[0].points.empty());
        EXPECT_GT(glm::dot(targetLog.contacts[0].points[0].normal, glm::vec3(0, 0, 1)), 0.8f);
    }
}

// A bullet passing a head closer than its own radius but wider than the head's is turned away by the
// look-ahead of continuous collision; that is a hit, reported once to each side, on the head's surface.
TEST(BulletHit, GrazingBulletReportsOneHitOnTheSurface) {
    constexpr float HeadRadius = 0.12f;
    const glm::vec3 headCentre{0, 1, 0};
    // The distance of the path from the head's centre. Each is more than the radius of 0.12, so
    // the path line itself misses the head by 0.01, 0.03 and 0.04.
    for (const float offset : {0.13f, 0.15f, 0.16f}) {
        SCOPED_TRACE(offset);
        Testing::EngineFixture fixture;
        Collider& head = MakeSphere(fixture.Scene(), "Head", headCentre, HeadRadius, Engine::Layer::Enemy);
        auto& headLog = head.Object().AddBehaviour<ContactLog>();
        SceneObject& bullet = MakeBullet(fixture.Scene(), {offset, 1.0f, -30.0f}, {0, 0, 50});
        fixture.Step(90);

        const auto& hits = bullet.GetBehaviour<ContactLog>()->contacts;
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].object.Get(), &head.Object());
        EXPECT_EQ(hits[0].collider.Get(), &head);
        ASSERT_FALSE(hits[0].points.empty());
        for (const Engine::ContactPoint& point : hits[0].points) {
            // From the head's centre to the contact point. Its length must be the head's radius,
            // which puts the point on the head and not on the bullet's path.
            const glm::vec3 outward = point.point - headCentre;
            EXPECT_NEAR(glm::length(outward), HeadRadius, 0.03f);
            EXPECT_GT(glm::dot(point.normal, glm::normalize(outward)), 0.8f);
        }

        ASSERT_EQ(headLog.contacts.size(), 1u);
        EXPECT_EQ(headLog.contacts[0].object.Get(), &bullet);
        ASSERT_FALSE(headLog.contacts[0].points.empty());
        const Engine::ContactPoint& struck = headLog.contacts[0].points[0];
        // For the head the normal points inwards, from the contact point to the centre, the
        // reverse of what the bullet sees.
        EXPECT_GT(glm::dot(struck.normal, glm::normalize(headCentre - struck.point)), 0.8f);
    }
}

} // namespace
} // namespace PhysicsTests
