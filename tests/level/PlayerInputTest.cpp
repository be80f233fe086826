/*
 * Checks how pointer presses become InputEvent entities and then bullets, by running the whole
 * game headless through GameFixture. Each test starts a game, attaches a counter to its pipeline,
 * queues input or lets the tutorial shoot, and steps frames. It then compares the requests counted
 * inside each run with the bullets in the scene. The count has to be taken mid-run, because the
 * pipeline clears InputEvent at the end of it.
 */
#include "combat/BulletView.h"
#include "core/Events.h"
#include "ecs/SystemPipeline.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/EcsStartup.h"
#include "game/Pipeline.h"
#include "support/game/GameFixture.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Testing::GameFixture;

constexpr glm::vec2 Centre{270.0f, 480.0f};

// A later level whose only stop is out of reach, so the body stands at the spawn and keeps playing.
void StartStanding(GameFixture& game) {
    game.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
    game.StartAtLevel(1);
}

// Records, for every run of the pipeline, how many shot requests stand right after the input system.
class InputEventCounts {
public:
    explicit InputEventCounts(GameFixture& game) {
        const std::vector<std::string> order = game.Startup().Pipeline()->StepNames();
        // With PlayerInputSystem at index 2, as in the order PipelineTest expects, this gives 3,
        // the position reached once that system has run.
        const int afterInput =
            static_cast<int>(std::find(order.begin(), order.end(), "PlayerInputSystem") - order.begin()) + 1;
        // The callback keeps the addresses of this object and of the fixture, so both must stay in
        // place while frames are stepped.
        game.Startup().Pipeline()->Observe([&game, afterInput, this](int position) {
            if (position == afterInput)
                counts.push_back(game.Count<Prairie::InputEvent>());
        });
    }
    std::vector<int> counts;
};

TEST(PlayerInput, APressGivesOneRequestInTheFrameItBeganHoweverLongItIsHeld) {
    GameFixture game;
    StartStanding(game);
    InputEventCounts requests(game);
    Engine::Input& input = *game.Services().input;
    input.QueueMove(Centre);
    input.QueuePress(Centre);
    game.Step(3);
    input.QueueRelease();
    game.Step();
    game.Tap(Centre);
    game.Step();
    // The three held frames give 1, 0, 0, the release frame 0 and the new tap 1.
    EXPECT_EQ(requests.counts, (std::vector<int>{1, 0, 0, 0, 1}));
    EXPECT_EQ(game.Bullets().size(), 2u);
}

TEST(PlayerInput, APressOnAShownPanelGivesNoRequest) {
    for (const bool shown : {true, false}) {
        GameFixture game;
        StartStanding(game);
        InputEventCounts requests(game);
        // The panel's image takes the pointer; the see-through damage flash over it never does.
        game.UI().ShowStartHint(shown);
        game.Tap(Centre);
        game.Step();
        EXPECT_EQ(requests.counts, (std::vector<int>{shown ? 0 : 1})) << shown;
        EXPECT_EQ(game.Bullets().size(), shown ? 0u : 1u) << shown;
    }
}

TEST(PlayerInput, TheTutorialsThreeRequestsGiveOneVolleyThroughTheScreenCentre) {
    GameFixture tutorial;
    tutorial.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
    tutorial.StartTutorial();
    ASSERT_TRUE(tutorial.Started());
    EXPECT_FALSE(tutorial.UI().tutorialPanel->Object().ActiveSelf());
    InputEventCounts requests(tutorial);
    tutorial.Step(11);
    // All three requests stand in the first run, yet only one bullet comes of them.
    EXPECT_EQ(requests.counts, (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(tutorial.Bullets().size(), 1u);

    GameFixture tapped;
    StartStanding(tapped);
    tapped.Tap(Centre);
    // Same frame count as the tutorial game, so both bullets are compared at the same age.
    tapped.Step(11);
    ASSERT_EQ(tapped.Bullets().size(), 1u);
    const glm::vec3 a = tutorial.Bullets()[0]->Object().GetBehaviour<Engine::RigidBody>()->Velocity();
    const glm::vec3 b = tapped.Bullets()[0]->Object().GetBehaviour<Engine::RigidBody>()->Velocity();
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(a), 50.0f, 1e-2f);
}

} // namespace
