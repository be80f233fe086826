/*
 * Puts damage components into the world of a running game, steps one frame and checks what they
 * took from the player's health and whether the run goes on.
 */
#include "core/Components.h"
#include "core/Events.h"
#include "core/GameState.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Testing::GameFixture;

// A stop out of reach, so the player stands at the spawn and the run goes on.
void StartStanding(GameFixture& game) {
    game.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
    game.Start();
}

// Each shot gets an entity of its own, since a second GetOrAdd on one entity would find the first
// component again.
void Shoot(GameFixture& game, int shots) {
    for (int i = 0; i < shots; ++i)
        game.World().GetOrAdd<Prairie::PlayerDamage>(game.World().CreateEntity());
}

TEST(PlayerDamage, EveryShotOfAFrameCostsOnePoint) {
    GameFixture game;
    StartStanding(game);
    const int health = game.Player().health;
    // With more than three points, three shots cannot end the run.
    ASSERT_GT(health, 3);

    Shoot(game, 3);
    game.Step();
    EXPECT_EQ(game.Player().health, health - 3);
    EXPECT_TRUE(game.State().GameStarted());
    EXPECT_EQ(game.Count<Prairie::PlayerDamage>(), 0);
}

TEST(PlayerDamage, TheRunEndsOnceHealthIsGoneEvenInAFrameWithoutAShot) {
    GameFixture game;
    StartStanding(game);
    game.Player().health = 0;
    game.Step();
    EXPECT_FALSE(game.State().GameStarted());
}

} // namespace
