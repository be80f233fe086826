/*
 * Checks how a level's ending moves the two stored counters, settles the outcome and brings up the
 * matching panel after a delay. Apart from the fresh-install and AsyncService tests, each test
 * lays screens into a fixture's scene and hands them to a GameState with a config and the prefs.
 * CompleteLevel writes the counters at once while the panel waits on the AsyncService, so only the
 * panel checks need frames to be stepped. The fixture is declared first because the screens and
 * the state refer to things inside it.
 */
#include "core/GameState.h"
#include "bonus/AdInterstitial.h"
#include "core/AsyncService.h"
#include "core/GameConfig.h"
#include "engine/core/Routine.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Prairie;

// A screen layer with its two end panels switched off, as the layout starts them.
struct Screens {
    explicit Screens(Engine::Scene& scene) {
        Engine::SceneObject& root = scene.CreateObject("Layout");
        gameUI = &root.AddBehaviour<GameUI>();
        Engine::SceneObject& complete = scene.CreateObject("Complete", &root.Node());
        Engine::SceneObject& fail = scene.CreateObject("Fail", &root.Node());
        gameUI->_completePanel = &complete.AddBehaviour<UI::UIPanel>();
        gameUI->_failPanel = &fail.AddBehaviour<UI::UIPanel>();
        gameUI->_adInterstitial = &root.AddBehaviour<AdInterstitial>();
        complete.SetActive(false);
        fail.SetActive(false);
        async = &scene.CreateObject("AsyncService").AddBehaviour<AsyncService>();
    }
    bool CompleteShown() const { return gameUI->_completePanel->Object().ActiveSelf(); }
    bool FailShown() const { return gameUI->_failPanel->Object().ActiveSelf(); }

    // Both point into the scene and own nothing, so a Screens must not be used after its fixture
    // is gone.
    GameUI* gameUI = nullptr;
    AsyncService* async = nullptr;
};

// Only the number of levels matters to these tests, so the entries stay default-built. A negative
// count would turn into a huge size in the cast.
GameConfig ConfigWithLevels(int count) {
    GameConfig config;
    config.levels.resize(static_cast<size_t>(count));
    return config;
}

TEST(GameState, FreshInstallCreatesBothCountersAtZero) {
    Testing::EngineFixture fixture;
    Engine::PrefsStore& prefs = *fixture.Services().prefs;
    // This has to come before the reads below, since reading a missing counter is what creates its
    // key.
    EXPECT_FALSE(prefs.HasKey("_lvl"));
    EXPECT_EQ(GameState::CurrentLevel(prefs), 0);
    EXPECT_EQ(GameState::CurrentLevelSerial(prefs), 0);
    EXPECT_TRUE(prefs.HasKey("_lvl"));
    EXPECT_TRUE(prefs.HasKey("_slvl"));
}

TEST(GameState, CompleteLevelAdvancesAndWrapsTheStoredIndex) {
    struct Case {
        int levels, current, next;
    };
    // With three levels, index 2 is the last and goes back to 0; a single level is followed by
    // itself.
    const Case cases[] = {{3, 0, 1}, {3, 1, 2}, {3, 2, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        // A new fixture for each case starts the completion count at 0 again, which is why 1 is
        // expected every time.
        Testing::EngineFixture fixture;
        Engine::PrefsStore& prefs = *fixture.Services().prefs;
        Screens screens(fixture.Scene());
        const GameConfig config = ConfigWithLevels(c.levels);
        GameState::SetCurrentLevel(prefs, c.current);
        GameState state(config, Engine::Ref<GameUI>(screens.gameUI), *screens.async, prefs);
        state.CompleteLevel();
        EXPECT_FALSE(state.GameStarted());
        EXPECT_EQ(GameState::CurrentLevel(prefs), c.next) << c.levels << " levels from " << c.current;
        EXPECT_EQ(GameState::CurrentLevelSerial(prefs), 1);
    }
}

TEST(GameState, CompletionCountStopsAtItsLargestValue) {
    constexpr int Largest = std::numeric_limits<int>::max();
    // The first case takes the last step that fits in an int; the second starts at the limit,
    // where adding one would overflow.
    const int cases[][2] = {{Largest - 1, Largest}, {Largest, Largest}};
    for (const auto& c : cases) {
        Testing::EngineFixture fixture;
        Engine::PrefsStore& prefs = *fixture.Services().prefs;
        Screens screens(fixture.Scene());
        const GameConfig config = ConfigWithLevels(2);
        GameState::SetCurrentLevelSerial(prefs, c[0]);
        GameState(config, Engine::Ref<GameUI>(screens.gameUI), *screens.async, prefs).CompleteLevel();
        EXPECT_EQ(GameState::CurrentLevelSerial(prefs), c[1]) << c[0];
    }
}

// The level's outcome is whichever ending came first, whatever the stored counters say.
TEST(GameState, TheFirstEndingDecidesTheOutcome) {
    Testing::EngineFixture fixture;
    Engine::PrefsStore& prefs = *fixture.Services().prefs;
    Screens screens(fixture.Scene());
    const GameConfig config = ConfigWithLevels(2);
    // At the limit a completion leaves this counter unchanged, so the outcome cannot be read from
    // a change in it.
    GameState::SetCurrentLevelSerial(prefs, std::numeric_limits<int>::max());
    GameState completed(config, Engine::Ref<GameUI>(screens.gameUI), *screens.async, prefs);
    EXPECT_EQ(completed.Outcome(), LevelOutcome::Playing);
    completed.CompleteLevel();
    completed.GameOver();
    EXPECT_EQ(completed.Outcome(), LevelOutcome::Completed);
    GameState failed(config, Engine::Ref<GameUI>(screens.gameUI), *screens.async, prefs);
    failed.GameOver();
    failed.CompleteLevel();
    EXPECT_EQ(failed.Outcome(), LevelOutcome::Failed);
}

TEST(GameState, CompletePanelComesOneSecondLater) {
    Testing::EngineFixture fixture;
    Screens screens(fixture.Scene());
    const GameConfig config = ConfigWithLevels(2);
    GameState state(config, Engine::Ref<GameUI>(screens.gameUI), *screens.async, *fixture.Services().prefs);
    fixture.Step();
    state.CompleteLevel();
    // At 60 frames a second, 59 frames fall just short of the one-second delay and the next one
    // reaches it.
    fixture.Step(59);
    EXPECT_FALSE(screens.CompleteShown());
    fixture.Step();
    EXPECT_TRUE(screens.CompleteShown());
    EXPECT_FALSE(screens.FailShown());
}

TEST(GameState, GameOverShowsTheFailPanelAfterOneAndAHalfSecondsAndKeepsTheCounters) {
    Testing::EngineFixture fixture;
    Engine::PrefsStore& prefs = *fixture.Services().prefs;
    Screens screens(fixture.Scene());
    const GameConfig config = ConfigWithLevels(3);
    // Index 2 is the last of three, so a wrongly advanced level would show up as 0.
    GameState::SetCurrentLevel(prefs, 2);
    GameState state(config, Engine::Ref<GameUI>(screens.gameUI), *screens.async, prefs);
    fixture.Step();
    state.GameOver();
    EXPECT_FALSE(state.GameStarted());
    // 1.5 seconds are 90 frames: 89 here with the panel still hidden, then one more to show it.
    fixture.Step(89);
    EXPECT_FALSE(screens.FailShown());
    fixture.Step();
    EXPECT_TRUE(screens.FailShown());
    EXPECT_EQ(GameState::CurrentLevel(prefs), 2);
    EXPECT_EQ(GameState::CurrentLevelSerial(prefs), 0);
}

TEST(GameState, PendingPanelDiesWithTheScene) {
    Testing::EngineFixture fixture;
    Screens screens(fixture.Scene());
    const GameConfig config = ConfigWithLevels(2);
    GameState state(config, Engine::Ref<GameUI>(screens.gameUI), *screens.async, *fixture.Services().prefs);
    // Taken before the scene changes, so the later check can tell a panel that stayed hidden from
    // one that no longer exists.
    Engine::Ref<UI::UIPanel> complete = screens.gameUI->_completePanel;
    state.CompleteLevel();
    fixture.Step(30);
    // The service goes halfway through the one-second wait; the 60 frames after it run well past
    // the moment the panel was due.
    screens.async->Object().Destroy();
    fixture.Step(60);
    ASSERT_TRUE(complete.IsPresent());
    EXPECT_FALSE(complete->Object().ActiveSelf());
    EXPECT_EQ(GameState::CurrentLevel(*fixture.Services().prefs), 1);
}

TEST(AsyncService, NoneCallbackWaitsAndDoesNothing) {
    Testing::EngineFixture fixture;
    AsyncService& async = fixture.Scene().CreateObject("Async").AddBehaviour<AsyncService>();
    // The half-second wait is over after 30 frames, so the 60 stepped below would reach the empty
    // callback and leave no routine behind.
    async.ExecuteDelayed(nullptr, 0.5f);
    fixture.Step(60);
    EXPECT_EQ(fixture.Services().routines->Count(), 0u);
}

} // namespace
