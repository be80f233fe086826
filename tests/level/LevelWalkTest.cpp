/*
 * Plays whole levels through the game fixture, with no enemies at the stops, to check how the body
 * travels between waypoints. One test walks to completion and then reads the saved progress; the
 * other measures the distance covered in single frames while the speed builds up.
 */
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "engine/prefs/PrefsStore.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Testing::GameFixture;

TEST(LevelWalk, EmptyStopsAreWalkedFromSpawnToCompletion) {
    GameFixture game;
    game.AddWaypoint({0, 0, 5}, 0.0f, 5.0f);
    game.AddWaypoint({0, 0, 12}, 90.0f, 5.0f, 90.0f);
    game.Config().levels.resize(3);
    game.Start();
    ASSERT_TRUE(game.Started());

    // The limit of 1200 frames, 20 seconds at the default step, ends the loop even if the level
    // never completes.
    for (int frame = 0; frame < 60 * 20 && game.State().GameStarted(); ++frame)
        game.Step();
    EXPECT_FALSE(game.State().GameStarted());
    EXPECT_EQ(game.Player().currentWaypoint, 1);
    const glm::vec3 position = game.PlayerView().Node().Position();
    EXPECT_NEAR(position.z, 12.0f, 1e-4f);
    EXPECT_EQ(Prairie::GameState::CurrentLevel(*game.Services().prefs), 1);
    EXPECT_EQ(Prairie::GameState::CurrentLevelSerial(*game.Services().prefs), 1);
}

TEST(LevelWalk, SpeedRampsFromZeroToFiveInOneSecond) {
    GameFixture game;
    game.AddWaypoint({0, 0, 100}, 0.0f, 5.0f);
    game.Start();
    game.Step(); // first run: speed 5/60, starts moving
    const float first = game.PlayerView().Node().Position().z;
    EXPECT_NEAR(first, (5.0f / 60.0f) / 60.0f, 1e-5f);
    game.Step(59);
    const float before = game.PlayerView().Node().Position().z;
    // This 61st step is past the one-second ramp, so it covers a full 5/60, about 0.083.
    game.Step();
    EXPECT_NEAR(game.PlayerView().Node().Position().z - before, 5.0f / 60.0f, 1e-4f);
}

} // namespace
