#include "combat/BulletView.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "support/game/GameFixture.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>

namespace {

using Testing::GameFixture;

constexpr glm::vec2 Centre{270.0f, 480.0f};

// A later level whose only stop is out of reach, so the body stands at the spawn and keeps playing.
void StartStanding(GameFixture& game) {
    game.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
    game.StartAtLevel(1);
}

size_t BulletCount(GameFixture& game) {
    return game.Bullets().size();
}

TEST(PlayerInput, APressShootsOnceInTheFrameItBeganHoweverLongItIsHeld) {
    GameFixture game;
    StartStanding(game);
    Engine::Input& input = *game.Services().input;
    input.QueueMove(Centre);
    input.QueuePress(Centre);
    game.Step();
    EXPECT_EQ(BulletCount(game), 1u);
    game.Step(10);
    EXPECT_EQ(BulletCount(game), 1u);
    input.QueueRelease();
    game.Step();
    EXPECT_EQ(BulletCount(game), 1u);
    game.Tap(Centre);
    game.Step();
    EXPECT_EQ(BulletCount(game), 2u);
}

TEST(PlayerInput, APressOnAShownPanelShootsNothing) {
    for (const bool shown : {true, false}) {
        GameFixture game;
        StartStanding(game);
        // The panel's image takes the pointer; the see-through damage flash over it never does.
        game.UI().ShowStartHint(shown);
        game.Tap(Centre);
        game.Step();
        EXPECT_EQ(BulletCount(game), shown ? 0u : 1u) << shown;
    }
}

TEST(PlayerInput, TheTutorialShotIsOneVolleyThroughTheScreenCentre) {
    GameFixture tutorial;
    tutorial.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
    tutorial.StartTutorial();
    ASSERT_TRUE(tutorial.Started());
    EXPECT_FALSE(tutorial.UI().tutorialPanel->Object().ActiveSelf());
    tutorial.Step();
    ASSERT_EQ(BulletCount(tutorial), 1u);
    tutorial.Step(10);
    EXPECT_EQ(BulletCount(tutorial), 1u);

    GameFixture tapped;
    StartStanding(tapped);
    tapped.Tap(Centre);
    tapped.Step(11);
    ASSERT_EQ(BulletCount(tapped), 1u);
    const glm::vec3 a = tutorial.Bullets()[0]->Object().GetBehaviour<Engine::RigidBody>()->Velocity();
    const glm::vec3 b = tapped.Bullets()[0]->Object().GetBehaviour<Engine::RigidBody>()->Velocity();
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(a), 50.0f, 1e-2f);
}

} // namespace
