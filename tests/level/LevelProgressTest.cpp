/*
 * Plays short levels frame by frame to check when a stop counts as cleared and what follows: the
 * game ends or the player moves on, health is refilled, hostages are freed and the next enemies
 * wake. A stop is cleared once the body no longer moves and its enemies are killed, so most tests
 * first walk the player to a point and then look at single frames. Enemies are killed by setting
 * their health to zero, which takes effect in the next step.
 */
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "engine/anim/AnimationController.h"
#include "engine/math/Math.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::SceneObject;
using Testing::GameFixture;
using namespace Prairie;

// Gives the live component, so tests can change it as well as read it. Call it only after the game
// has started, when the view has its entity.
Enemy& EnemyOf(GameFixture& game, SceneObject& enemy) {
    return game.World().GetOrAdd<Enemy>(enemy.GetBehaviour<EnemyView>()->Entity());
}

// Steps until the body stands on the current stop's point; returns false if it never does.
bool StepUntilOnPoint(GameFixture& game, const glm::vec3& point) {
    // Steps before it compares, so at least one frame passes even if the body already stands
    // there. The limit is ten seconds.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        game.Step();
        // The comparison is exact: the last step has to land on the point itself, and coming close
        // is not enough.
        if (game.PlayerView().Node().Position() == point)
            return true;
    }
    return false;
}

TEST(LevelProgress, AStopIsClearedInTheFrameAfterTheBodyReachesIt) {
    GameFixture game;
    game.AddWaypoint({0, 0, 1});
    game.Start();

    ASSERT_TRUE(StepUntilOnPoint(game, {0, 0, 1}));
    EXPECT_TRUE(game.Player().isMoving); // the landing step still counts as movement
    EXPECT_TRUE(game.State().GameStarted());
    game.Step();
    EXPECT_FALSE(game.Player().isMoving);
    EXPECT_FALSE(game.State().GameStarted());
}

TEST(LevelProgress, AStopAtTheSpawnIsClearedAtOnceUnlessItsFacingDiffersByMoreThanTheCutOff) {
    struct Case {
        float yaw;
        bool turns; // then it turns in the first frame and the stop is cleared in the second
    };
    // The yaws are in degrees, and the cases place the cut-off between 0.1 and 0.2 on either side
    // of zero.
    const Case cases[] = {{0.0f, false}, {0.1f, false}, {0.2f, true}, {-0.2f, true}};
    for (const Case& c : cases) {
        GameFixture game;
        game.AddWaypoint({0, 0, 0}, c.yaw);
        game.Start();
        if (c.turns) {
            game.Step();
            EXPECT_TRUE(game.State().GameStarted()) << c.yaw;
            EXPECT_TRUE(game.Player().isMoving) << c.yaw;
        }
        game.Step();
        EXPECT_FALSE(game.State().GameStarted()) << c.yaw;
        const glm::vec3 forward = game.PlayerView().Node().Forward();
        // Measured from +z, so a forward of (0, 0, 1) is 0 degrees and one towards +x is 90.
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        // Below the cut-off the body is never turned: for 0.1 the result must be 0, and the
        // tolerance of 0.01 is fine enough to tell them apart.
        EXPECT_NEAR(yaw, c.turns ? c.yaw : 0.0f, 0.01f) << c.yaw;
    }
}

TEST(LevelProgress, AStopWaitsForItsEnemiesAndIsClearedInTheFrameOfTheLastKill) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 1});
    SceneObject& enemy = game.AddEnemy(stop, {0, 0, 30}, true);
    SceneObject& hostage = game.AddHostage(stop, {2, 0, 30});
    game.Start();

    ASSERT_TRUE(StepUntilOnPoint(game, {0, 0, 1}));
    // Half a second at the stop shows that arriving is not enough while an enemy lives, and that
    // the hostages wait as well.
    game.Step(30);
    EXPECT_TRUE(game.State().GameStarted());
    EXPECT_FALSE(game.Player().isMoving);
    EXPECT_FALSE(hostage.FindByPath("Smile")->ActiveSelf());

    EnemyOf(game, enemy).health = 0; // marked killed early in the next frame
    game.Step();
    // One step does it all in order: the enemy is marked killed, the stop is then found cleared,
    // its hostage smiles and the game ends. A different order of systems would delay the later
    // effects by a frame.
    EXPECT_TRUE(EnemyOf(game, enemy).killed);
    EXPECT_TRUE(hostage.FindByPath("Smile")->ActiveSelf());
    EXPECT_FALSE(game.State().GameStarted());
}

TEST(LevelProgress, AStopClearedFromAfarFreesItsHostagesInTheFrameAfterArrival) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 1});
    SceneObject& enemy = game.AddEnemy(stop, {0, 0, 30}, true);
    SceneObject& hostage = game.AddHostage(stop, {2, 0, 30});
    game.Start();
    // The enemy dies while the player is still on the way, so on arrival only the movement holds
    // the stop back.
    EnemyOf(game, enemy).health = 0;
    game.Step();
    ASSERT_TRUE(EnemyOf(game, enemy).killed);

    ASSERT_TRUE(StepUntilOnPoint(game, {0, 0, 1}));
    // In the landing frame the body still counts as moving, so nothing is freed yet; the next step
    // frees the hostage and ends the game.
    EXPECT_FALSE(hostage.FindByPath("Smile")->ActiveSelf());
    EXPECT_TRUE(game.State().GameStarted());
    game.Step();
    EXPECT_TRUE(hostage.FindByPath("Smile")->ActiveSelf());
    EXPECT_FALSE(hostage.FindByPath("Cry")->ActiveSelf());
    EXPECT_FALSE(game.State().GameStarted());
}

TEST(LevelProgress, HealthIsRefilledOnLeavingEveryStopButTheLast) {
    GameFixture game;
    game.AddWaypoint({0, 0, 0.5f});
    game.AddWaypoint({0, 0, 1.0f});
    game.AddWaypoint({0, 0, 1.5f});
    game.Start();

    int refills = 0;
    for (int frame = 0; frame < 60 * 10 && game.State().GameStarted(); ++frame) {
        // Health is forced down before every step, so a full value afterwards can only come from
        // that step.
        game.Player().health = 1;
        const int stop = game.Player().currentWaypoint;
        game.Step();
        // Three stops give two departures, from 0 to 1 and from 1 to 2. Clearing the last one
        // leaves the index at 2, so that frame takes the other branch and health stays at 1.
        if (game.Player().currentWaypoint != stop) {
            ++refills;
            EXPECT_EQ(game.Player().health, game.Config().playerHealth);
        } else {
            EXPECT_EQ(game.Player().health, 1);
        }
    }
    EXPECT_FALSE(game.State().GameStarted());
    EXPECT_EQ(refills, 2);
    EXPECT_EQ(game.Player().currentWaypoint, 2);
}

TEST(LevelProgress, TheNextStopsEnemiesWakeWhenThePlayerSetsOffNotOnArrival) {
    GameFixture game;
    game.AddWaypoint({0, 0, 0.5f});
    SceneObject& next = game.AddWaypoint({0, 0, 30});
    SceneObject& walker = game.AddEnemy(next, {-2, 0, 40});
    SceneObject& shooter = game.AddEnemy(next, {2, 0, 40}, true);
    game.Start();
    Engine::AnimationController& walkerAnimator = *EnemyOf(game, walker).animator.Get();
    Engine::AnimationController& shooterAnimator = *EnemyOf(game, shooter).animator.Get();

    // Each pass checks the enemies before stepping, so they are seen asleep up to the very step
    // that changes the stop; the checks after the loop look at the result of that same step.
    while (game.Player().currentWaypoint == 0 && game.State().GameStarted()) {
        EXPECT_FALSE(walkerAnimator.GetBool("IsMoving"));
        EXPECT_EQ(shooterAnimator.CurrentStateName(), "Idle");
        game.Step();
    }
    // The two kinds wake differently: the walker sets off, while the shooter stays in place and
    // aims. The player is still some thirty units away from them.
    EXPECT_TRUE(walkerAnimator.GetBool("IsMoving"));
    EXPECT_FALSE(shooterAnimator.GetBool("IsMoving"));
    EXPECT_EQ(shooterAnimator.CurrentStateName(), "Aim");
    EXPECT_FALSE(game.Player().isMoving); // it stood at the cleared stop in that frame
    EXPECT_EQ(game.Player().waypoint.Get(), &next.Node());
}

TEST(LevelProgress, NothingMovesOnceTheGameHasStopped) {
    GameFixture game;
    // The stop is far off and faces 90 degrees away from the spawn, so the player has both walking
    // and turning to do when the game is stopped.
    game.AddWaypoint({0, 0, 50}, 90.0f);
    game.Start();
    game.Step(60);
    ASSERT_TRUE(game.Player().isMoving);
    game.State().GameOver();
    // Both values are copied after the game is stopped, and a further second of frames must leave
    // them exactly equal.
    const glm::vec3 position = game.PlayerView().Node().Position();
    const glm::quat rotation = game.PlayerView().Node().Rotation();
    game.Step(60);
    EXPECT_EQ(game.PlayerView().Node().Position(), position);
    EXPECT_EQ(game.PlayerView().Node().Rotation(), rotation);
    EXPECT_TRUE(game.Player().isMoving); // keeps its last value
}

} // namespace
