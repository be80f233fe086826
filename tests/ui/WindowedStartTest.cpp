#include "combat/BulletView.h"
#include "core/GameState.h"
#include "engine/app/Letterbox.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/app/WindowedRun.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiRect.h"
#include "game/EcsStartup.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedGame.h"
#include "tools/TraceRecorder.h"
#include "ui/GameUI.h"
#include "ui/PauseMenu.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using namespace Prairie;

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

void PushButton(Uint32 type, glm::ivec2 windowPoint) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = windowPoint.x;
    event.button.y = windowPoint.y;
    SDL_PushEvent(&event);
}

// The shipped game in a real window on SDL's offscreen driver, wider than the picture so that the
// picture has bars at its sides. The window is made first so that it outlives the renderer.
class WindowedStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Held for the whole run: unloading the GL driver between tests would orphan what it keeps
        // for itself, which the leak checker then reports against no module.
        static const bool videoHeld =
            SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)videoHeld;
        Engine::WindowSettings windowSettings;
        windowSettings.size = {720, 960};
        std::string error;
        window = Engine::Window::Open(windowSettings, error);
        if (!window)
            GTEST_SKIP() << "no offscreen GL context: " << error;

        game = std::make_unique<Testing::ShippedGame>(1, true);
        runtime = &game->Runtime();
        Engine::AddWindowModules(*runtime, *window);
        // A later level: the scene starts with the start hint rather than the tutorial.
        GameState::SetCurrentLevel(*runtime->GetServices().prefs, 1);
        ASSERT_TRUE(runtime->LoadScene(0).Ok());
    }
    void TearDown() override {
        game.reset();
        window.reset();
    }

    // Plays frames in the window, the trace watching every one.
    void Play(int frames) {
        Engine::RunWindowed(*runtime, *window, frames, {nullptr, [this] {
                                                            trace.AfterFrame(*runtime);
                                                            return true;
                                                        }});
    }
    EcsStartup& Startup() { return *runtime->CurrentScene().FindBehaviour<EcsStartup>(); }

    // Where a point of the game's picture (pixels from its bottom-left) lies in window coordinates
    // (from the window's top-left, y down), undoing the letterbox and the pixel density.
    glm::ivec2 ToWindow(glm::vec2 gamePoint) const {
        const Engine::ViewportRect& picture = window->Picture();
        const glm::vec2 drawable(window->DrawableSize());
        const glm::vec2 pixels{gamePoint.x + float(picture.origin.x),
                               drawable.y - gamePoint.y - float(picture.origin.y)};
        return glm::ivec2(glm::round(pixels * glm::vec2(window->WindowSize()) / drawable));
    }

    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Testing::ShippedGame> game;
    Engine::Runtime* runtime = nullptr;
    TraceRecorder trace;
};

TEST_F(WindowedStartTest, AMouseClickOnTheStartControlStartsTheLevelWithoutAShot) {
    ASSERT_GT(window->Picture().origin.x, 0) << "bars at the sides";
    Play(2);
    GameUI& ui = *Startup().Screens();
    ASSERT_TRUE(ui._startHint->ActiveInScene());
    ASSERT_EQ(Startup().World(), nullptr);

    const Engine::ScreenRect control = Engine::ScreenRectOf(*ui._startHint);
    const glm::vec2 centre = (control.min + control.max) * 0.5f;
    const glm::ivec2 click = ToWindow(centre);
    const glm::vec2 back = Engine::WindowToGame(glm::vec2(click), window->WindowSize(),
                                                window->DrawableSize(), window->Picture());
    ASSERT_LT(glm::distance(back, centre), 2.0f) << "the window layer maps the click back onto the control";

    PushButton(SDL_MOUSEBUTTONDOWN, click);
    Play(1);
    EXPECT_LT(glm::distance(runtime->GetServices().input->PointerPosition(), centre), 2.0f);
    EXPECT_EQ(Startup().World(), nullptr) << "a press alone is no click";
    PushButton(SDL_MOUSEBUTTONUP, click);
    Play(1);
    EXPECT_NE(Startup().World(), nullptr) << "the game started";
    EXPECT_FALSE(ui._startHint->ActiveSelf());

    // Long enough for a volley to be fired and its bullets to fly.
    Play(20);
    EXPECT_EQ(trace.Stats().volleys, 0);
    EXPECT_EQ(runtime->CurrentScene().FindBehaviour<BulletView>(true), nullptr);
}

TEST_F(WindowedStartTest, EscapeAndFocusLossOpenThePauseScreenOverAStoppedGame) {
    Play(2);
    Startup().OnStart();
    Play(10);
    UI::PauseMenu& menu = *runtime->CurrentScene().FindBehaviour<UI::PauseMenu>();
    const Engine::Time& time = *runtime->GetServices().time;
    ASSERT_FALSE(menu.IsOpen());

    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    Play(1);
    ASSERT_TRUE(menu.IsOpen()) << "Escape opens the pause screen rather than leaving";
    const double stoppedAt = time.Now();
    Play(30);
    EXPECT_EQ(time.Now(), stoppedAt) << "game time stands still";
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    PushKey(SDL_KEYUP, SDLK_ESCAPE);
    Play(1);
    EXPECT_FALSE(menu.IsOpen()) << "Escape again goes back to the game";
    Play(5);
    EXPECT_GT(time.Now(), stoppedAt);

    // Away and back within one run of the window, as a player would do it: events pushed before a
    // frame reach the next one.
    bool openedAway = false, openedBack = false;
    double heldAt = -1.0;
    int frame = 0;
    Engine::RunWindowed(*runtime, *window, 16,
                        {[&] {
                             if (frame == 0)
                                 PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                             if (frame == 2) {
                                 openedAway = menu.IsOpen();
                                 PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                             }
                             if (frame == 5) {
                                 openedBack = menu.IsOpen();
                                 heldAt = time.Now();
                             }
                             if (frame == 10) {
                                 EXPECT_EQ(time.Now(), heldAt) << "still held";
                                 menu.Resume();
                             }
                             ++frame;
                         },
                         nullptr});
    EXPECT_TRUE(openedAway) << "losing focus opens it";
    EXPECT_TRUE(openedBack) << "coming back finds the game paused, waiting for the player";
    EXPECT_GT(time.Now(), heldAt) << "Resume lets time go";
}

// Escape and a phone's back key (which SDL gives by its scancode) open the pause screen and leave the
// window playing: every frame asked for runs, none ends the run.
TEST_F(WindowedStartTest, EscapeAndTheBackKeyOpenThePauseScreenInsteadOfLeaving) {
    Play(2);
    Startup().OnStart();
    Play(10);
    UI::PauseMenu& menu = *runtime->CurrentScene().FindBehaviour<UI::PauseMenu>();
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode key;
    };
    const Case cases[] = {{"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
                          {"back by scancode", SDL_SCANCODE_AC_BACK, SDLK_UNKNOWN},
                          {"back", SDL_SCANCODE_AC_BACK, SDLK_AC_BACK}};
    for (const Case& c : cases) {
        ASSERT_FALSE(menu.IsOpen()) << c.name;
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = c.scancode;
            event.key.keysym.sym = c.key;
            SDL_PushEvent(&event);
        }
        int frames = 0;
        Engine::RunWindowed(*runtime, *window, 20, {nullptr, [&] {
                                                        ++frames;
                                                        return true;
                                                    }});
        EXPECT_TRUE(menu.IsOpen()) << c.name;
        EXPECT_EQ(frames, 20) << c.name << " ended the play";
        menu.Resume();
        Play(1);
    }
}

} // namespace
