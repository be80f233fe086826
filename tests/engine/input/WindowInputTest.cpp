/*
 * Drives a real SDL window on the offscreen driver and checks what the engine makes of its events.
 * Tests push SDL events into the queue, then either pump them into the input and step the engine
 * by hand, or let RunWindowed do both while a scripted behaviour pushes events from inside a
 * frame. In both cases an event is seen no earlier than the next pump, so its effect shows in the
 * frame after. SDL measures y down from the top and the game measures it up from the bottom, so
 * expected heights are flipped.
 */
#include "engine/app/Window.h"
#include "engine/app/WindowedRun.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A real window on SDL's offscreen driver (no display needed) and the engine drawing into it. The
// window is made first so that it outlives the renderer.
class WindowedEngine : public ::testing::Test {
protected:
    // Skipping here leaves the test body unrun, but TearDown still follows; it then resets two
    // empty pointers, which does nothing. The engine is made only once there is a window to draw
    // into.
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment, so the tests can
        // be watched on a real display. It has to be set before the video subsystem starts, as SDL
        // picks its driver then.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Held for the whole run: unloading the GL driver between tests would orphan what it keeps
        // for itself, which the leak checker then reports against no module.
        static const bool videoHeld =
            SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)videoHeld;
        std::string error;
        window = Engine::Window::Open({}, error);
        if (!window)
            GTEST_SKIP() << "no offscreen GL context: " << error;
        fixture = std::make_unique<Testing::EngineFixture>();
        Engine::AddWindowModules(fixture->GetEngine(), *window);
        // Events of opening the window are not part of the test.
        Pump();
    }
    // The engine goes first: its modules were given the window by reference and its renderer draws
    // with the window's GL context. Members alone would be destroyed in the same order, as the
    // fixture is declared last.
    void TearDown() override {
        fixture.reset();
        window.reset();
    }

    Engine::Input& GetInput() { return *fixture->Services().input; }
    // Only hands queued events to the input. The tests call fixture->Step() afterwards and check
    // the pressed and released states after that frame.
    void Pump() { window->PumpEvents(GetInput()); }

    // Coordinates are window units from the top left corner, not drawable pixels. `which` tells a
    // mouse of its own (0 here) from the copy SDL makes of a touch, which carries
    // SDL_TOUCH_MOUSEID. SDL_PushEvent copies the event, so the local one may go out of scope.
    static void PushButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // Finger positions are fractions of the window, 0 to 1 from the top left, so a value above 1
    // lies outside it. The finger id ties a motion or a lift to its own press.
    static void PushFinger(Uint32 type, float x, float y, SDL_FingerID finger) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }
    static void PushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }
    // Sets just the key symbol; scancode, modifiers and the repeat flag stay zero.
    static void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Testing::EngineFixture> fixture;
};

// A press is an edge that lasts one frame and then turns into a hold. The release carries its own
// position, so the pointer moves to where the button came up.
TEST_F(WindowedEngine, MouseClicksBecomeOnePressInGamePixels) {
    EXPECT_EQ(GetInput().ScreenSize(), glm::vec2(window->Picture().size));
    // Drawable pixels per window unit, which is more than 1 on a high-density display. The
    // expected positions are written in window units and scaled by it.
    const float scale = float(window->DrawableSize().y) / float(window->WindowSize().y);
    PushButton(SDL_MOUSEBUTTONDOWN, 100, 900);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerWentDown());
    // The window is 960 units high, so a click 900 from the top lands 960 - 900 = 60 from the
    // bottom; the release at 890 gives 70.
    EXPECT_EQ(GetInput().PointerPosition(), glm::vec2(100, 60) * scale);
    // Two frames pass without events: the press must no longer count as new, yet the pointer stays
    // down.
    fixture->Step(2);
    EXPECT_FALSE(GetInput().PointerWentDown());
    EXPECT_TRUE(GetInput().PointerHeld());
    PushButton(SDL_MOUSEBUTTONUP, 110, 890);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerWentUp());
    EXPECT_EQ(GetInput().PointerPosition(), glm::vec2(110, 70) * scale);
}

// Finger 7 owns the pointer from its press to its lift. Finger 8 goes down and up in between and
// must neither move the pointer nor release it.
TEST_F(WindowedEngine, ATouchCountsOnceAndLaterFingersAreIgnored) {
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.25f, 7);
    // The same spot as the finger in window units: 0.5 * 540 = 270 and 0.25 * 960 = 240.
    PushButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID); // the platform's copy of the touch
    PushFinger(SDL_FINGERDOWN, 0.1f, 0.1f, 8);
    Pump();
    fixture->Step();
    const glm::vec2 screen = GetInput().ScreenSize();
    EXPECT_TRUE(GetInput().PointerWentDown());
    // A quarter down from the top is three quarters up from the bottom. Had finger 8 taken over,
    // the position would be (0.1, 0.9) of the screen.
    EXPECT_EQ(GetInput().PointerPosition(), glm::vec2(0.5f, 0.75f) * screen);

    PushFinger(SDL_FINGERUP, 0.1f, 0.1f, 8);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerHeld()) << "the second finger's lift is not the first one's";
    PushFinger(SDL_FINGERUP, 0.5f, 0.5f, 7);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerWentUp());
    EXPECT_EQ(GetInput().PointerPosition(), glm::vec2(0.5f, 0.5f) * screen);
}

// Leaving the window counts as a release even though the finger is still down as far as SDL knows.
// Otherwise a press dragged over the edge would stay held.
TEST_F(WindowedEngine, AFingerSlidOffTheWindowLiftsThePress) {
    PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f, 3);
    Pump();
    fixture->Step();
    ASSERT_TRUE(GetInput().PointerWentDown());
    // 0.9 is close to the bottom edge but still inside, so the press goes on; 1.02 further down is
    // past it and ends the press.
    PushFinger(SDL_FINGERMOTION, 0.5f, 0.9f, 3);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerHeld());
    PushFinger(SDL_FINGERMOTION, 0.5f, 1.02f, 3);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerWentUp());
    EXPECT_FALSE(GetInput().PointerHeld());

    // The same finger lifted later, and a new touch, play as usual.
    PushFinger(SDL_FINGERUP, 0.5f, 1.05f, 3);
    // Queued in the same pump as the late lift of finger 3. That lift belongs to a press that is
    // already over, so it must not release finger 4.
    PushFinger(SDL_FINGERDOWN, 0.25f, 0.5f, 4);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerWentDown());
    EXPECT_EQ(GetInput().PointerPosition(), glm::vec2(0.25f, 0.5f) * GetInput().ScreenSize());
}

// A square window is wider than the portrait picture needs, which leaves a bar on the left and one
// on the right. Pointer positions are measured from the picture, not from the window.
TEST_F(WindowedEngine, AResizedWindowKeepsThePicturePortraitAndIgnoresPressesOnTheBars) {
    // The SDL handle is fetched through the GL context that is current on this thread, which has
    // to be the one of the fixture's window.
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 1000, 1000);
    Pump();
    ASSERT_TRUE(window->TakeResized());
    // The resize reaches the engine only through this call, so it comes before the screen size is
    // compared with the new picture.
    Engine::FitToWindow(fixture->GetEngine(), *window);
    const Engine::ViewportRect picture = window->Picture();
    EXPECT_EQ(glm::vec2(picture.size), GetInput().ScreenSize());
    EXPECT_LT(picture.size.x, picture.size.y);
    EXPECT_GT(picture.origin.x, 0);

    PushButton(SDL_MOUSEBUTTONDOWN, 5, 500);     // on the left bar
    // 0.995 of 1000 units is 995, five units from the right edge, as the mouse press is five from
    // the left.
    PushFinger(SDL_FINGERDOWN, 0.995f, 0.5f, 9); // on the right bar
    Pump();
    fixture->Step();
    EXPECT_FALSE(GetInput().PointerWentDown());
    PushFinger(SDL_FINGERUP, 0.995f, 0.5f, 9);
    // Both ignored presses are lifted before the new one in the same batch, so the press in the
    // middle starts with nothing down.
    PushButton(SDL_MOUSEBUTTONUP, 5, 500);
    PushButton(SDL_MOUSEBUTTONDOWN, 500, 500); // the middle of the window is the middle of the picture
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().PointerWentDown());
    // One pixel of tolerance leaves room for a picture edge or centre that falls between whole
    // pixels.
    EXPECT_NEAR(GetInput().PointerPosition().x, GetInput().ScreenSize().x / 2, 1.0f);
    EXPECT_NEAR(GetInput().PointerPosition().y, GetInput().ScreenSize().y / 2, 1.0f);
}

// Reads back the frame that was drawn. The red image is given no size of its own and must still
// cover the picture right into its corner, while the bars show none of it.
TEST_F(WindowedEngine, TheUiFillsThePictureAndTheBarsStayBlack) {
    Engine::SceneObject& canvas = fixture->Scene().CreateObject("Canvas");
    canvas.AddBehaviour<Engine::Canvas>();
    fixture->Scene().CreateObject("Backdrop", &canvas.Node()).AddBehaviour<Engine::Image>().color = {1, 0, 0,
                                                                                                     1};
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1000, 1000);
    Pump();
    ASSERT_TRUE(window->TakeResized());
    Engine::FitToWindow(fixture->GetEngine(), *window);
    fixture->Step();

    const Engine::FrameImage frame = fixture->Services().renderer->ReadFrame();
    const Engine::ViewportRect picture = window->Picture();
    // The frame covers the whole drawable, bars included, so the picture's origin can be used
    // directly to find its pixels.
    ASSERT_EQ(frame.size, window->DrawableSize());
    const glm::ivec2 centre = picture.origin + picture.size / 2;
    EXPECT_EQ(frame.Pixel(centre), glm::u8vec4(255, 0, 0, 255));
    // One pixel in from the corner, so a UI laid out for another size or shifted by the bar would
    // miss it.
    EXPECT_EQ(frame.Pixel(picture.origin + glm::ivec2(1)), glm::u8vec4(255, 0, 0, 255));
    // Half the picture's left offset is the middle of the left bar.
    EXPECT_EQ(frame.Pixel({picture.origin.x / 2, centre.y}), glm::u8vec4(0, 0, 0, 255)) << "left bar";
    EXPECT_EQ(frame.Pixel({frame.size.x - 2, centre.y}), glm::u8vec4(0, 0, 0, 255)) << "right bar";
}

// Plays scripted frames in the window; what a frame does and sees is up to the test.
struct FrameScript : Engine::Behaviour {
    std::function<void(int frame)> onFrame;
    int frames = 0;
    int resumed = 0;
    // For each frame number, whether game time stood still. It is noted before onFrame runs, so an
    // event pushed by the script cannot change the entry of its own frame.
    std::map<int, bool> paused;
    // Frames count from 1, as the counter goes up before it is used. Paused needs both signs: the
    // clock says so and the frame's step is zero.
    void EngineFrame() override {
        ++frames;
        paused[frames] = GetServices().time->Paused() && GetServices().time->DeltaTime() == 0.0f;
        if (onFrame)
            onFrame(frames);
    }
    void EngineAppResumed() override { ++resumed; }
};

// Frames keep running while time is paused, so the script can push the event that ends the pause.
// Losing focus in frame 2 pauses frames 3 and 4, and gaining it in frame 4 frees frame 5.
// Minimizing in frame 5 pauses frame 6, and restoring in frame 6 frees frame 7.
TEST_F(WindowedEngine, LosingFocusPausesGameTimeAndComingBackResumesTheApp) {
    FrameScript& script = fixture->Scene().CreateObject("Script").AddBehaviour<FrameScript>();
    int resumedAtFrameFive = -1;
    script.onFrame = [&](int frame) {
        if (frame == 2)
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 4)
            PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (frame == 5)
            PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        if (frame == 6)
            PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        // The resume call must have come before frame 5 begins its work, not at some later point
        // of the run; the second one, after RESTORED, makes the final count 2.
        if (frame == 5)
            resumedAtFrameFive = script.resumed;
    };
    EXPECT_EQ(Engine::RunWindowed(fixture->GetEngine(), *window, 8), 0);
    EXPECT_EQ(script.frames, 8);
    const std::map<int, bool> expected = {{1, false}, {2, false}, {3, true},  {4, true},
                                          {5, false}, {6, true},  {7, false}, {8, false}};
    EXPECT_EQ(script.paused, expected);
    EXPECT_EQ(resumedAtFrameFive, 1);
    EXPECT_EQ(script.resumed, 2);
}

// With a fixed step every frame is that much game time, whatever the frames really take (here more
// than the longest measured step a window allows), so a windowed run plays out as the headless one.
TEST_F(WindowedEngine, AFixedStepGivesEveryFrameThatMuchGameTime) {
    // A reference to the engine's own clock, so the hook reads the step of the frame being played.
    const Engine::Time& time = *fixture->Services().time;
    std::vector<float> steps;
    const Engine::FrameHooks hooks{nullptr, [&] {
                                       steps.push_back(time.DeltaTime());
                                       return true;
                                   }};
    EXPECT_EQ(Engine::RunWindowed(fixture->GetEngine(), *window, 4, hooks, 0.25f), 0);
    EXPECT_EQ(steps, std::vector<float>(4, 0.25f));
    // A quarter is exact in binary, so four steps add up to exactly 1.
    EXPECT_DOUBLE_EQ(time.Now(), 1.0);
}

// A pause request nobody answers leaves the game; one the scene takes does not. Closing always does.
TEST_F(WindowedEngine, EscapeOrBackEndThePlayOnlyWhenNothingAnswersThem) {
    struct Case {
        const char* name;
        Uint32 type;
        SDL_Keycode key;
        bool answered;
        // Frames expected out of a limit of 10, with the event pushed in frame 3. A key becomes a
        // request that frame 4 can still answer, so an unanswered one ends the play after 4
        // frames. A close ends it before frame 4 starts, hence 3.
        int framesPlayed;
    };
    const Case cases[] = {
        {"escape", SDL_KEYDOWN, SDLK_ESCAPE, false, 4},
        {"back", SDL_KEYDOWN, SDLK_AC_BACK, false, 4},
        {"escape answered", SDL_KEYDOWN, SDLK_ESCAPE, true, 10},
        {"back answered", SDL_KEYDOWN, SDLK_AC_BACK, true, 10},
        {"close", SDL_QUIT, 0, true, 3},
    };
    for (const Case& c : cases) {
        std::string error;
        // A fresh window for each case, opened outside the inner block so that the engine in that
        // block is gone before the window closes.
        auto own = Engine::Window::Open({}, error);
        ASSERT_NE(own, nullptr) << error;
        {
            Testing::EngineFixture engine;
            Engine::AddWindowModules(engine.GetEngine(), *own);
            FrameScript& script = engine.Scene().CreateObject("Script").AddBehaviour<FrameScript>();
            int requests = 0;
            script.onFrame = [&](int frame) {
                Engine::Input& input = *engine.Services().input;
                if (input.PauseRequested()) {
                    ++requests;
                    if (c.answered) {
                        EXPECT_TRUE(input.TakePauseRequest());
                        EXPECT_FALSE(input.TakePauseRequest()) << "a request is answered once";
                    }
                }
                if (frame != 3)
                    return;
                SDL_Event event{};
                event.type = c.type;
                event.key.keysym.sym = c.key;
                SDL_PushEvent(&event);
                // A key is released right after its press, in the same batch, so the request has
                // to outlast the key.
                SDL_Event up = event;
                up.type = SDL_KEYUP;
                if (c.type == SDL_KEYDOWN)
                    SDL_PushEvent(&up);
            };
            EXPECT_EQ(Engine::RunWindowed(engine.GetEngine(), *own, 10), 0) << c.name;
            EXPECT_EQ(script.frames, c.framesPlayed) << c.name;
            // Once for a key in both kinds of case: an answered request is gone by the next frame,
            // and an unanswered one ends the run. Closing raises no request.
            EXPECT_EQ(requests, c.type == SDL_KEYDOWN ? 1 : 0) << c.name;
        }
    }
}

// The system sends the app away and may kill it there: what the game stored on the way out is on the
// disk before the app is back, game time stands still meanwhile and nothing is played or drawn.
TEST_F(WindowedEngine, GoingToTheBackgroundSavesAtOnceAndComingBackResumes) {
    struct Watcher : FrameScript {
        int suspended = 0;
        bool pausedWhenSuspended = false;
        // Game time is already paused when this is called. The value is only set, with no explicit
        // save, so its arrival on disk is up to the run.
        void EngineAppSuspended() override {
            ++suspended;
            pausedWhenSuspended = GetServices().time->Paused();
            GetServices().prefs->SetInt("_lvl", 5);
            // The system brings the app back later.
            SDL_Event event{};
            event.type = SDL_APP_DIDENTERFOREGROUND;
            // Pushed from within the callback, as no frame plays while the app is away and so no
            // script could push it.
            SDL_PushEvent(&event);
        }
    };
    Watcher& script = fixture->Scene().CreateObject("Script").AddBehaviour<Watcher>();
    const std::filesystem::path prefsFile = fixture->GetEngine().Settings().prefsFile;
    int storedWhenBack = -1;
    script.onFrame = [&](int frame) {
        if (frame == 2) {
            SDL_Event event{};
            event.type = SDL_APP_WILLENTERBACKGROUND;
            SDL_PushEvent(&event);
        }
        // Read before this frame's own saving: only the trip away can have written it.
        if (frame == 3)
            storedWhenBack = Engine::PrefsStore(prefsFile).GetInt("_lvl", -1);
    };
    EXPECT_EQ(Engine::RunWindowed(fixture->GetEngine(), *window, 5), 0);
    EXPECT_EQ(script.frames, 5);
    EXPECT_EQ(script.suspended, 1);
    EXPECT_TRUE(script.pausedWhenSuspended);
    EXPECT_EQ(storedWhenBack, 5);
    EXPECT_EQ(script.resumed, 1);
    EXPECT_FALSE(script.paused.at(3)) << "game time goes on once the app is back";
}

// Pressed and held are both true in the first frame of a key. The release of S and the press of
// Enter arrive in one batch, and each must reach its own key.
TEST_F(WindowedEngine, KeysArriveAsKeys) {
    PushKey(SDL_KEYDOWN, SDLK_s);
    Pump();
    fixture->Step();
    EXPECT_TRUE(GetInput().KeyWentDown(Engine::Key::S));
    EXPECT_TRUE(GetInput().KeyHeld(Engine::Key::S));
    PushKey(SDL_KEYUP, SDLK_s);
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    Pump();
    fixture->Step();
    EXPECT_FALSE(GetInput().KeyHeld(Engine::Key::S));
    EXPECT_TRUE(GetInput().KeyWentDown(Engine::Key::Enter));
}

} // namespace
