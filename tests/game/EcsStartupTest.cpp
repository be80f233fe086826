/*
 * Exercises how the entry behaviour picks a level, chooses the opening screen and starts the game.
 * Each test sets up the fixture's configuration and stored progress first, because the first step
 * runs the scene start that reads them. After that step the level and its screen are in place but
 * the game has not started; OnStart or TutorialShoot does that. The tests then look at the panels,
 * the level object and the entity world to see what the start did or left alone.
 */
#include "game/EcsStartup.h"
#include "bonus/BonusView.h"
#include "bonus/HideBonuses.h"
#include "core/Components.h"
#include "core/Events.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "engine/assets/Template.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "support/game/GameFixture.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>

namespace {

using Testing::GameFixture;
using namespace Prairie;

// A level template whose root names itself after its index, with one empty stop.
std::shared_ptr<Engine::Template> LevelTemplate(int index) {
    return std::make_shared<Engine::Template>(
        [index](Engine::Scene& scene) {
            auto root = scene.CreateDetached("Level" + std::to_string(index));
            root->AddBehaviour<LevelData>();
            return root;
        },
        "level");
}

bool TutorialShown(GameFixture& game) {
    return game.UI().tutorialPanel->Object().ActiveSelf();
}
bool StartHintShown(GameFixture& game) {
    return game.UI()._startHint->ActiveSelf();
}

// Holds three configured levels, indices 0 to 2, and takes the first step in its constructor, so a
// test sees the scene just after its start.
struct ConfiguredLevels : GameFixture {
    explicit ConfiguredLevels(int stored, bool cleanStart = false) {
        for (int i = 0; i < 3; ++i)
            Config().levels.push_back(LevelTemplate(i));
        // The fixture's own level would win over the configured list, so it is cleared before the
        // step.
        Startup()._levelData = nullptr;
        Startup()._cleanStart = cleanStart;
        GameState::SetCurrentLevel(*Services().prefs, stored);
        Step();
    }
    // Gives an empty name when no level was chosen, so a comparison fails cleanly instead of
    // dereferencing null.
    std::string LevelName() { return Startup().Level() ? Startup().Level()->Object().Name() : ""; }
};

TEST(EcsStartup, SceneStartClonesTheStoredLevelAndPicksTheFirstScreen) {
    struct Case {
        int stored;
        bool cleanStart;
        std::string level;
        bool tutorial;
    };
    // The tutorial goes with level 0 and the start hint with later ones. Index 3 is the first past
    // the end of the three levels, and 7 lies well beyond it; both fall back to 0.
    const Case cases[] = {
        {0, false, "Level0", true},
        {2, false, "Level2", false},
        {2, true, "Level0", true},
        // An index left by a build with more levels plays the first one, and is stored as played.
        {7, false, "Level0", true},
        {3, false, "Level0", true},
    };
    for (const Case& c : cases) {
        ConfiguredLevels game(c.stored, c.cleanStart);
        EXPECT_EQ(game.LevelName(), c.level) << c.stored;
        // The expected index is the last digit of the level name: "Level2" gives 2, while a stored
        // 7 that fell back to "Level0" must now read 0. A clean start overwrites a stored 2 in the
        // same way.
        EXPECT_EQ(GameState::CurrentLevel(*game.Services().prefs), c.level.back() - '0') << c.stored;
        EXPECT_EQ(TutorialShown(game), c.tutorial) << c.stored;
        EXPECT_EQ(StartHintShown(game), !c.tutorial) << c.stored;
        ASSERT_NE(game.Startup().Level(), nullptr);
        EXPECT_NE(game.Startup().Level()->Object().GetBehaviour<HideBonuses>(), nullptr);
        EXPECT_FALSE(game.Started());
    }
}

// Starts the game fully, since marker entities could only appear once the world exists; checking
// earlier would pass without proving anything.
TEST(EcsStartup, AConfiguredLevelHidesItsBonusMarkersSoNoneGetsAnEntity) {
    GameFixture game;
    game.Startup()._levelData = nullptr;
    game.Config().levels.push_back(std::make_shared<Engine::Template>(
        [](Engine::Scene& scene) {
            auto root = scene.CreateDetached("Level0");
            root->AddBehaviour<LevelData>();
            auto stop = scene.CreateDetached("Stop");
            Waypoint& waypoint = stop->AddBehaviour<Waypoint>();
            auto point = scene.CreateDetached("Point");
            point->Node().SetParent(&stop->Node(), false);
            waypoint.point = &point->Node();
            auto marker = scene.CreateDetached("Bonus");
            marker->AddBehaviour<BonusView>();
            marker->Node().SetParent(&stop->Node(), false);
            stop->Node().SetParent(&root->Node(), false);
            return root;
        },
        "level"));
    game.Start();
    ASSERT_TRUE(game.Started());
    ASSERT_NE(game.Startup().Level(), nullptr);

    // The marker is expected to be inactive, so the search has to include inactive objects.
    const auto markers = game.Startup().Level()->Object().GetBehavioursInChildren<BonusView>(true);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_FALSE(markers[0]->Object().ActiveSelf());
    // A default entity means that the view was never bound to one.
    EXPECT_EQ(markers[0]->Entity(), Ecs::Entity());
    EXPECT_EQ(game.Count<BonusViewRef>(), 0);
}

TEST(EcsStartup, AnAuthorPlacedLevelWinsAndKeepsItsBonusMarkers) {
    GameFixture game;
    game.Config().levels.push_back(LevelTemplate(0));
    game.Config().levels.push_back(LevelTemplate(1));
    // Index 1 is valid in the configured list, so without the placed level "Level1" would be
    // created; its absence below shows the list was not used.
    GameState::SetCurrentLevel(*game.Services().prefs, 1);
    game.Step();
    EXPECT_EQ(game.Startup().Level(), &game.LevelData());
    EXPECT_EQ(game.Level().GetBehaviour<HideBonuses>(), nullptr);
    EXPECT_EQ(game.Scene().FindRoot("Level1"), nullptr);
}

TEST(EcsStartup, NothingRunsBeforeAStartControlIsUsed) {
    GameFixture game;
    game.AddWaypoint({0, 0, 5});
    // Thirty idle steps show that time alone does not start the game or create a player view.
    game.Step(30);
    EXPECT_FALSE(game.Started());
    EXPECT_EQ(game.PlayerViewIfAny(), nullptr);
    game.Startup().OnStart();
    EXPECT_TRUE(game.Started());
    EXPECT_FALSE(StartHintShown(game));
    EXPECT_EQ(game.Count<Player>(), 1);
}

TEST(EcsStartup, TutorialShotHidesThePanelAndPostsThreeShotsThroughTheCentre) {
    GameFixture game;
    game.AddWaypoint({0, 0, 5});
    game.Step();
    ASSERT_TRUE(TutorialShown(game));
    game.Startup().TutorialShoot();
    EXPECT_FALSE(TutorialShown(game));
    // The filter is kept across the next step, so its count can be compared before and after the
    // systems run.
    Ecs::Filter& shots = game.World().FilterFor<InputEvent>();
    ASSERT_EQ(shots.Count(), 3);
    // A shot through the centre of the screen travels along the camera's forward vector, so the
    // distance between the two directions should be close to zero.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(shots.ComponentAt<InputEvent>(i).Dir, game.Camera().Node().Forward()), 0.0f,
                    1e-4f);
    game.Step();
    // The shots last for one step only; left in the world, they would be handled again on the next
    // one.
    EXPECT_EQ(shots.Count(), 0);
}

// A scene whose entry behaviour lacks a reference a system needs does not start, and the controls that
// start it stay, for both ways in; the scene plays on.
TEST(EcsStartup, AStartThatCannotBuildThePipelineKeepsItsControl) {
    // Progress left at its default opens the tutorial, while a stored index of 1 opens the start
    // hint, so the loop covers both controls.
    for (const bool tutorial : {false, true}) {
        GameFixture game;
        game.AddWaypoint({0, 0, 5});
        // The reference is cleared before the first step and stays missing when the start is
        // attempted.
        game.Startup()._rewardedAdBtn = nullptr;
        if (!tutorial)
            GameState::SetCurrentLevel(*game.Services().prefs, 1);
        game.Step();
        ASSERT_EQ(tutorial ? TutorialShown(game) : StartHintShown(game), true);
        if (tutorial)
            game.Startup().TutorialShoot();
        else
            game.Startup().OnStart();
        EXPECT_FALSE(game.Started());
        // No half-built world may remain after a refused start.
        EXPECT_EQ(game.Startup().World(), nullptr);
        EXPECT_TRUE(tutorial ? TutorialShown(game) : StartHintShown(game));
        // Further steps must neither crash without a world nor start the game late.
        game.Step(5);
        EXPECT_FALSE(game.Started());
        // The failed start must not leave this helper object among the scene's roots either.
        EXPECT_EQ(game.Scene().FindRoot("AsyncService"), nullptr);
    }
}

} // namespace
