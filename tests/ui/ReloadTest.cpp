/*
 * Plays the game headless until a level is won or lost, presses the button on the end screen and
 * checks what the reloaded scene shows. A play session brackets each runtime frame, and waiting
 * for a panel is bounded by a frame count. The level number stored in preferences tells moving on
 * from repeating.
 */
#include "core/GameState.h"
#include "core/LevelData.h"
#include "engine/app/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "game/EcsStartup.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedGame.h"
#include "tools/PlaySession.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <gtest/gtest.h>

namespace {

using namespace Prairie;

// The shipped game, headless, from a fresh install, played through a session as the game plays it.
struct ShippedGame {
    Testing::ShippedGame game;
    Engine::Runtime* runtime = &game.Runtime();
    std::unique_ptr<PlaySession> session;

    explicit ShippedGame(bool autoplay) {
        SessionOptions options;
        options.autoplay = autoplay;
        options.fresh = true;
        session = std::make_unique<PlaySession>(*runtime, options);
        // ASSERT_ macros return from the function, which a constructor does not allow, so a failed
        // Begin is recorded and the test goes on.
        EXPECT_TRUE(session->Begin().Ok());
    }
    // Looked up on every call because a reload replaces the scene; a reference kept across one
    // would belong to the earlier scene.
    EcsStartup& Startup() { return *runtime->CurrentScene().FindBehaviour<EcsStartup>(); }
    int StoredLevel() { return GameState::CurrentLevel(*runtime->GetServices().prefs); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            session->BeforeFrame();
            runtime->Frame(1.0f / 60.0f);
            session->AfterFrame();
        }
    }
    // Steps until the panel shows, at most `frames` frames.
    bool StepUntilShown(UI::UIPanel* panel, int frames) {
        // The panel is tested before each step, so one already showing costs no frame; a null
        // panel uses up every frame and gives false.
        for (int i = 0; i < frames && !(panel && panel->Object().ActiveInScene()); ++i)
            Step();
        return panel && panel->Object().ActiveInScene();
    }
};

TEST(Reload, ContinueAfterCompletionPlaysTheNextLevel) {
    ShippedGame game(true);
    ASSERT_TRUE(game.StepUntilShown(game.Startup().Screens()->_completePanel.Get(), 60 * 120));
    EXPECT_EQ(game.StoredLevel(), 1);
    // Kept for its address alone, and not dereferenced after the reload.
    const Engine::Scene* before = &game.runtime->CurrentScene();
    game.Startup().Screens()->OnContinueClicked();
    game.Step(2);
    ASSERT_NE(&game.runtime->CurrentScene(), before);
    GameUI& ui = *game.Startup().Screens();
    EXPECT_TRUE(ui._startHint->ActiveSelf());
    EXPECT_FALSE(ui.tutorialPanel->Object().ActiveSelf());
    EXPECT_FALSE(ui._completePanel->Object().ActiveSelf());
    EXPECT_FALSE(game.Startup().World());
}

TEST(Reload, RestartAfterFailureRepeatsTheSameLevel) {
    ShippedGame game(false);
    game.Step();
    // Started without the tutorial's shot, and nobody shoots: the tutorial bandit walks up and strikes.
    game.Startup().OnStart();
    ASSERT_TRUE(game.StepUntilShown(game.Startup().Screens()->_failPanel.Get(), 60 * 120));
    EXPECT_EQ(game.StoredLevel(), 0);
    game.Startup().Screens()->OnRestartClicked();
    game.Step(2);
    GameUI& ui = *game.Startup().Screens();
    // Level 0 is still stored, so the tutorial returns instead of the start hint.
    EXPECT_TRUE(ui.tutorialPanel->Object().ActiveSelf());
    EXPECT_FALSE(ui._failPanel->Object().ActiveSelf());
    EXPECT_EQ(game.StoredLevel(), 0);
}

} // namespace
