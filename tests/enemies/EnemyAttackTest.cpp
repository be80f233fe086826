#include "core/EffectType.h"
#include "core/GameState.h"
#include "core/PlayerView.h"
#include "enemies/EnemyTestSupport.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Routine.h"
#include "engine/core/Services.h"
#include "engine/math/Math.h"
#include "engine/physics/Ragdoll.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

namespace {

using namespace EnemyTesting;
using Engine::SceneObject;
using Testing::GameFixture;

constexpr float Frame = 1.0f / 60.0f;

glm::vec3 Forward(const SceneObject& object) {
    return object.Node().Rotation() * Engine::Math::Forward;
}

Prairie::Shooting& ShootingOf(GameFixture& game, SceneObject& enemy) {
    return game.World().GetOrAdd<Prairie::Shooting>(EntityOf(enemy));
}

TEST(EnemyAttack, WalkerOfAnotherStopStaysPutButFacesThePlayer) {
    GameFixture game;
    game.AddEnemy(game.AddWaypoint({0, 0, 0}), {0, 0, 60});
    SceneObject& later = game.AddWaypoint({0, 0, 30});
    SceneObject& walker = game.AddEnemy(later, {2, 1, 3});
    game.Start();
    game.Step(120);

    EXPECT_EQ(walker.Node().Position(), glm::vec3(2, 1, 3));
    EXPECT_FALSE(EnemyOf(game, walker).reachedPlayer);
    const glm::vec3 toPlayer = glm::normalize(game.PlayerView().Node().Position() - glm::vec3(2, 1, 3));
    EXPECT_NEAR(glm::dot(Forward(walker), toPlayer), 1.0f, 1e-5f);
}

// While the player turns on the spot at its stop nobody walks or shoots and no countdown runs; the
// shooter of a later stop keeps its countdown even once the player stands still.
TEST(EnemyAttack, NobodyActsWhileThePlayerTurnsOrFromAnotherStop) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 0}, 90.0f);
    SceneObject& walker = game.AddEnemy(stop, {0, 0, 6});
    SceneObject& shooter = game.AddEnemy(stop, {2, 0, 10}, true);
    SceneObject& later = game.AddEnemy(game.AddWaypoint({0, 0, 30}), {0, 0, 40}, true);
    game.Start();
    game.Step();
    const float shootTime = ShootingOf(game, shooter).shootTime;
    const float laterShootTime = ShootingOf(game, later).shootTime;

    game.Step(60); // half of the turn to 90 degrees at 45 degrees a second
    ASSERT_TRUE(game.Player().isMoving);
    EXPECT_EQ(walker.Node().Position(), glm::vec3(0, 0, 6));
    EXPECT_EQ(ShootingOf(game, shooter).shootTime, shootTime);

    game.Step(70);
    ASSERT_FALSE(game.Player().isMoving);
    EXPECT_NE(walker.Node().Position(), glm::vec3(0, 0, 6));
    EXPECT_LT(ShootingOf(game, shooter).shootTime, shootTime);
    EXPECT_EQ(ShootingOf(game, later).shootTime, laterShootTime);
}

// Five units away at one unit a second, the walker is in reach after three seconds of active time,
// starts its strike once, stands still, and the blow ends the run.
TEST(EnemyAttack, WalkerFiveUnitsAwayStrikesAfterThreeSeconds) {
    GameFixture game;
    SceneObject& walker = game.AddEnemy(game.AddWaypoint({0, 0, 0}), {0, 0, 5});
    game.Start();
    game.Step(); // the player takes up its stop; the walker is active from the next frame
    Engine::AnimationController& animator = *walker.GetBehaviour<Engine::AnimationController>();
    const Prairie::Enemy& enemy = EnemyOf(game, walker);

    int frame = 0;
    while (!enemy.reachedPlayer && frame < 300) {
        game.Step();
        ++frame;
    }
    EXPECT_NEAR(static_cast<float>(frame - 1) * Frame, 3.0f, 2.0f * Frame);
    const glm::vec3 reachedAt = walker.Node().Position();
    EXPECT_GT(glm::length(reachedAt), 2.0f - Frame);
    EXPECT_LE(glm::length(reachedAt), 2.0f);
    EXPECT_EQ(animator.CurrentStateName(), "Strike");

    int strikes = 1;
    int framesToGameOver = -1;
    std::string state = animator.CurrentStateName();
    for (int after = 1; after <= 120; ++after) {
        game.Step();
        if (animator.CurrentStateName() != state && animator.CurrentStateName() == "Strike")
            ++strikes;
        state = animator.CurrentStateName();
        if (framesToGameOver < 0 && !game.State().GameStarted())
            framesToGameOver = after;
        EXPECT_EQ(walker.Node().Position(), reachedAt);
        EXPECT_TRUE(enemy.reachedPlayer);
    }
    EXPECT_EQ(strikes, 1);
    // The blow lands 0.6 s into the strike and is handled by the next frame's run.
    EXPECT_NEAR(static_cast<float>(framesToGameOver) * Frame, 0.6f + Frame, 2.0f * Frame);
}

TEST(EnemyAttack, TwoBlowsInOneFrameEndTheRunOnce) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 0});
    SceneObject& first = game.AddEnemy(stop, {1, 0, 8});
    SceneObject& second = game.AddEnemy(stop, {-1, 0, 8});
    game.Start();
    game.Step(2);

    first.GetBehaviour<Prairie::EnemyView>()->OnMeleeAttack();
    second.GetBehaviour<Prairie::EnemyView>()->OnMeleeAttack();
    EXPECT_EQ(game.Count<Prairie::MeleeEnemyAttackEvt>(), 2);
    const size_t routines = game.Services().routines->Count();
    game.Step();
    EXPECT_FALSE(game.State().GameStarted());
    EXPECT_EQ(game.Count<Prairie::MeleeEnemyAttackEvt>(), 0);
    // One end of the run: one late flash and one fail panel waiting.
    EXPECT_EQ(game.Services().routines->Count(), routines + 2);
}

TEST(EnemyAttack, ShooterFiresWhenItsCountdownRunsOut) {
    constexpr float Step = 1.0f / 64.0f; // exact in binary, so 32 steps are exactly 0.5 s
    GameFixture game;
    SceneObject& shooter = game.AddEnemy(game.AddWaypoint({0, 0, 0}), {1, 0, 10}, true);
    game.Start();
    game.Step(2, Step);
    ShootingOf(game, shooter).shootTime = 0.5f;

    game.Step(31, Step);
    EXPECT_EQ(game.Player().health, 5);
    EXPECT_NEAR(ShootingOf(game, shooter).shootTime, 1.0f / 64.0f, 1e-6f);
    game.Step(1, Step);
    EXPECT_EQ(game.Player().health, 4);
    const float next = ShootingOf(game, shooter).shootTime;
    EXPECT_GE(next, 4.0f);
    EXPECT_LE(next, 7.0f);
    const std::vector<GameFixture::Effect> effects = game.Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].type, Prairie::EffectType::EnemyMuzzleFlash);
    EXPECT_LT(glm::distance(effects[0].position, Part(shooter, "_muzzle").Node().Position()), 0.05f);
}

// Killed where it stands (as by an explosion) the shooter keeps Shooting and has no Ragdoll; it never
// fires again. A far walker keeps the player at the stop.
TEST(EnemyAttack, ShooterKilledStandingNeverFiresAgain) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 0});
    SceneObject& shooter = game.AddEnemy(stop, {1, 0, 10}, true);
    game.AddEnemy(stop, {0, 0, 80});
    game.Start();
    game.Step(2);
    ShootingOf(game, shooter).shootTime = 0.5f;
    EnemyOf(game, shooter).health = 0;
    game.Step();
    ASSERT_TRUE(EnemyOf(game, shooter).killed);
    EXPECT_FALSE(game.World().Has<Prairie::Ragdoll>(EntityOf(shooter)));

    for (int frame = 0; frame < 10 * 60; ++frame) {
        game.Step();
        for (const GameFixture::Effect& effect : game.Effects())
            EXPECT_NE(effect.type, 0);
    }
    EXPECT_TRUE(game.State().GameStarted());
    EXPECT_EQ(game.Player().health, 5);
    EXPECT_FLOAT_EQ(ShootingOf(game, shooter).shootTime, 0.5f);
}

// A downed shooter stands up in the first frame in which every bone has come to rest, aims again and
// fires its next shot 7 to 10 seconds later.
TEST(EnemyAttack, ShooterGetsUpAtRestAndFiresSevenToTenSecondsLater) {
    GameFixture game;
    SceneObject& shooter = game.AddEnemy(game.AddWaypoint({0, 0, 0}), {1, 0, 10}, true);
    game.Start();
    game.Step(2);
    std::vector<VelocityProbe*> probes;
    for (const Engine::Ref<Engine::RigidBody>& bone : EnemyOf(game, shooter).rigidbodies)
        probes.push_back(&VelocityProbe::Install(game, *bone.Get()));
    auto atRest = [&] {
        for (const VelocityProbe* probe : probes)
            if (glm::length2(probe->AfterPhysics()) > 0.1f)
                return false;
        return true;
    };

    ShootingOf(game, shooter).shootTime = 100.0f;
    SceneObject& spine = Part(shooter, "Spine");
    Hit(game, spine, spine.Node().Position(), spine.Node().Position() - glm::vec3(0, 0, 0.5f));
    game.Step();
    ASSERT_TRUE(game.World().Has<Prairie::Ragdoll>(EntityOf(shooter)));

    int frames = 0;
    while (game.World().Has<Prairie::Ragdoll>(EntityOf(shooter)) && frames < 600) {
        game.Step();
        ++frames;
        EXPECT_EQ(atRest(), !game.World().Has<Prairie::Ragdoll>(EntityOf(shooter)));
    }
    ASSERT_FALSE(game.World().Has<Prairie::Ragdoll>(EntityOf(shooter)));
    EXPECT_TRUE(shooter.GetBehaviour<Engine::Ragdoll>()->IsConnected());
    const float shootTime = ShootingOf(game, shooter).shootTime;
    EXPECT_GE(shootTime, 7.0f);
    EXPECT_LE(shootTime, 10.0f);

    int framesToShot = 0;
    while (game.Player().health == 5 && framesToShot < 11 * 60) {
        game.Step();
        ++framesToShot;
    }
    EXPECT_EQ(shooter.GetBehaviour<Engine::AnimationController>()->CurrentStateName(), "Aim");
    EXPECT_EQ(game.Player().health, 4);
    EXPECT_NEAR(static_cast<float>(framesToShot) * Frame, shootTime, 2.0f * Frame);
}

// Down as ragdolls, enemies neither walk nor shoot: the walker's place stays while its bones fall,
// and the shooter, held down past the moment of its shot, fires nothing, so the player keeps every
// point.
TEST(EnemyAttack, ADownedEnemyNeitherWalksNorShoots) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 0});
    SceneObject& walker = game.AddEnemy(stop, {0, 0, 6});
    SceneObject& shooter = game.AddEnemy(stop, {2, 0, 10}, true);
    game.Start();
    game.Step(2);
    constexpr float ShotIn = 0.25f;
    ShootingOf(game, shooter).shootTime = ShotIn;
    for (SceneObject* enemy : {&walker, &shooter}) {
        SceneObject& spine = Part(*enemy, "Spine");
        Hit(game, spine, spine.Node().Position(), spine.Node().Position() - glm::vec3(0, 0, 0.5f));
    }
    game.Step();
    auto down = [&](SceneObject& enemy) { return game.World().Has<Prairie::Ragdoll>(EntityOf(enemy)); };
    ASSERT_TRUE(down(walker));
    ASSERT_TRUE(down(shooter));
    const glm::vec3 place = walker.Node().Position();

    int frames = 0, walked = 0, flashes = 0;
    for (; frames < 600; ++frames) {
        game.Step();
        if (!down(walker) || !down(shooter))
            break;
        walked += walker.Node().Position() != place;
        for (const GameFixture::Effect& effect : game.Effects())
            flashes += effect.type == 0;
    }
    EXPECT_EQ(walked, 0) << "frames in which the downed walker moved";
    EXPECT_EQ(flashes, 0) << "muzzle flashes of the downed shooter";
    EXPECT_GT(frames * Frame, 2.0f * ShotIn);
    EXPECT_EQ(game.Player().health, 5);
    EXPECT_FALSE(EnemyOf(game, walker).reachedPlayer);
}

} // namespace
