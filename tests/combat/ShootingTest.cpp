/*
 * Drives the shooting rules through a running game: a tap is queued, a frame is stepped, and the
 * tests read the arms, muzzles, bullets and effects that result. Each test builds its own
 * GameFixture and calls StartStanding before tapping, so the body holds still and muzzle positions
 * stay predictable. The first two tests look at the frame of the shot, the last two follow the
 * bullet until it strikes a prop or its flight time runs out. Frames are counted at sixty a
 * second.
 */
#include "combat/BulletView.h"
#include "combat/PropViews.h"
#include "core/Events.h"
#include "core/PlayerView.h"
#include "core/PropKinds.h"
#include "ecs/SystemPipeline.h"
#include "engine/anim/AnimationController.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/EcsStartup.h"
#include "support/game/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Engine::SceneObject;
using Testing::GameFixture;
using namespace Prairie;

// Half of 540 by 960, the far corner used in the pointer test, so a tap here gives no sideways
// turn.
constexpr glm::vec2 Centre{270.0f, 480.0f};

// A later level whose only stop is out of reach, so the body stands at the spawn and keeps playing.
void StartStanding(GameFixture& game) {
    game.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
    game.StartAtLevel(1);
}

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// The tolerance of 1e-6 on the dot lets through a difference of about 0.16 degrees.
void ExpectRotation(const glm::quat& actual, const glm::vec3& euler) {
    EXPECT_NEAR(std::abs(glm::dot(actual, Engine::Math::FromEuler(euler))), 1.0f, 1e-6f)
        << euler.x << ", " << euler.y;
}

int CountOf(const std::vector<int>& types, int type) {
    return static_cast<int>(std::count(types.begin(), types.end(), type));
}

TEST(Shooting, BothSetsOfArmsTurnTowardsThePointer) {
    struct Case {
        glm::vec2 point;
        glm::vec3 euler;
    };
    // Yaw runs from -20 to 20 across the width and pitch from 20 to -10 up the height. At (135,
    // 720), a quarter across and three quarters up, that gives yaw -20 + 10 = -10 and pitch 20 -
    // 22.5 = -2.5.
    const Case cases[] = {
        {{0, 0}, {20, -20, 0}},
        {{540, 960}, {-10, 20, 0}},
        {Centre, {5, 0, 0}},
        {{135, 720}, {-2.5f, -10, 0}},
    };
    for (const Case& c : cases) {
        GameFixture game;
        StartStanding(game);
        game.Tap(c.point);
        game.Step();
        ExpectRotation(game.PlayerView().arms->LocalRotation(), c.euler);
        ExpectRotation(game.PlayerView().bonusArms->LocalRotation(), c.euler); // hidden, turned all the same
    }
}

TEST(Shooting, OnlyTheMuzzlesOfTheShownArmsFire) {
    struct Case {
        bool arms, bonusArms;
        std::vector<std::string> muzzles;
    };
    const Case cases[] = {
        {true, false, {"Muzzle"}},
        {false, true, {"MuzzleL", "MuzzleR"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        GameFixture game;
        StartStanding(game);
        PlayerView& view = game.PlayerView();
        view.arms->Object().SetActive(c.arms);
        view.bonusArms->Object().SetActive(c.bonusArms);
        std::vector<glm::vec3> expected;
        // Walking the view's own muzzle list keeps the expected places in its order, which the
        // comparison by index below relies on. They are read before the tap because the shot turns
        // the arms.
        for (const Engine::Ref<Engine::SceneNode>& muzzle : view.muzzle)
            if (std::find(c.muzzles.begin(), c.muzzles.end(), muzzle->Name()) != c.muzzles.end())
                expected.push_back(muzzle->Position());

        game.Tap(Centre);
        game.Step();
        // Each bullet starts at its muzzle as it stood before the arms turned, world-aligned.
        const std::vector<BulletView*> bullets = game.Bullets();
        // Stops the test on a wrong count, since the loop indexes both lists together.
        ASSERT_EQ(bullets.size(), expected.size());
        for (size_t i = 0; i < bullets.size(); ++i) {
            EXPECT_NEAR(glm::distance(bullets[i]->Node().Position(), expected[i]), 0.0f, 1e-5f);
            EXPECT_EQ(bullets[i]->Node().Rotation(), glm::quat(1, 0, 0, 0));
        }
        EXPECT_EQ(CountOf(game.EffectsSeen(), 0), static_cast<int>(expected.size())); // muzzle flashes
        ExpectRotation(view.arms->LocalRotation(), {5, 0, 0});
        EXPECT_EQ(view.armsAnimator->CurrentStateName(), c.arms ? "Recoil" : "Idle");
    }
}

TEST(Shooting, ATappedVolleyFliesAlongTheRayAndReportsItsContact) {
    GameFixture game;
    SceneObject& box = game.AddProp<PropView<PropKindNamed("Crate")>>({0, 1.5f, 10}, glm::vec3(2.0f));
    StartStanding(game);
    // The contacts reported by the physics, as the pipeline finds them at the start of each run.
    std::vector<std::pair<const SceneObject*, const SceneObject*>> contacts;
    Ecs::Filter& hits = game.World().FilterFor<BulletHitEvent>();
    // The observer holds contacts and hits by reference, so both must live until the last Step.
    // Reading at position 0 alone records an event once per run, not once per system.
    game.Startup().Pipeline()->Observe([&](int position) {
        for (int i = 0; position == 0 && i < hits.Count(); ++i) {
            const BulletHitEvent& hit = hits.ComponentAt<BulletHitEvent>(i);
            contacts.emplace_back(hit.Bullet.Get(), hit.Collider.object.Get());
        }
    });
    const glm::vec2 point = game.ScreenPointOf({0.2f, 1.5f, 10});
    const glm::vec3 dir = game.Camera().ScreenPointToRay(point).direction;
    game.Tap(point);
    game.Step();
    ASSERT_EQ(game.Bullets().size(), 1u);
    BulletView& bullet = *game.Bullets()[0];
    // The plain address is kept for comparing with the recorded contact after the bullet is gone
    // and is not followed then; the Ref tells whether the bullet still exists.
    const SceneObject* bulletObject = &bullet.Object();
    const Engine::Ref<SceneObject> flying = &bullet.Object();
    const glm::vec3 start = bullet.Node().Position();

    // Six frames are a tenth of a second, so at 50 units a second the bullet covers 5 units from
    // the place it had after the firing frame.
    game.Step(6);
    ASSERT_TRUE(flying.IsPresent());
    EXPECT_NEAR(glm::distance(bullet.Object().GetBehaviour<Engine::RigidBody>()->Velocity(), dir * 50.0f),
                0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(bullet.Node().Position(), start + dir * 5.0f), 0.0f, 1e-3f);

    // The box's near face is about 8.5 units off: the contact comes within a quarter second, and the
    // bullet goes in the frame that handles it.
    for (int frame = 0; frame < 15 && flying.IsPresent(); ++frame)
        game.Step();
    EXPECT_FALSE(flying.IsPresent());
    // Comparing the whole list also fails on a second report of the same contact.
    EXPECT_EQ(contacts,
              (std::vector<std::pair<const SceneObject*, const SceneObject*>>{{bulletObject, &box}}));
    EXPECT_EQ(game.World()
                  .GetOrAdd<PropDamage<PropKindNamed("Crate")>>(
                      box.GetBehaviour<PropView<PropKindNamed("Crate")>>()->Entity())
                  .damage,
              1);
    // This loop passes when no such effect is left, so the count after it is what proves that one
    // appeared.
    for (const GameFixture::Effect& effect : game.Effects()) {
        if (effect.type == 2) {
            EXPECT_NEAR(effect.position.z, 9.0f, 0.05f); // the prop hit at the contact point
        }
    }
    EXPECT_EQ(CountOf(game.EffectsSeen(), 2), 1);
}

TEST(Shooting, ABulletThatTouchesNothingIsRemovedAfterThreeSecondsOfFlight) {
    GameFixture game;
    StartStanding(game);
    game.Tap(Centre);
    game.Step();
    ASSERT_EQ(game.Bullets().size(), 1u);
    // Three seconds are 180 frames: after 170 the bullet must still fly, and after 185 it must be
    // gone.
    game.Step(170);
    EXPECT_EQ(game.Bullets().size(), 1u);
    game.Step(15);
    EXPECT_TRUE(game.Bullets().empty());
}

} // namespace
