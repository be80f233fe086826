// The frame loop in a browser, where the page owns the loop (WindowLoop.cpp: a desktop). Each of the
// browser's animation frames plays one frame; the runtime, the window and the run's session live on
// in main's stack frame, which the browser's loop never unwinds.
#include "engine/app/WindowedRun.h"

#include "engine/app/AppLifecycle.h"
#include "engine/app/CrashGuard.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <chrono>
#include <emscripten.h>
#include <memory>
#include <stdexcept>

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

struct BrowserLoop {
    BrowserLoop(Runtime& runtime, Window& window, int maxFrames, FrameHooks hooks, float fixedStep)
        : runtime(runtime), window(window), maxFrames(maxFrames), hooks(std::move(hooks)),
          fixedStep(fixedStep), lifecycle(runtime) {}

    Runtime& runtime;
    Window& window;
    int maxFrames;
    FrameHooks hooks;
    float fixedStep;
    AppLifecycle lifecycle;
    Clock::time_point last = Clock::now();
    int frame = 0;
    bool ended = false;
};

// The one loop a page runs; the page's calls below reach it.
BrowserLoop* running = nullptr;
// Set by the page to see the crash guard at work: the next frame throws.
bool failNextFrame = false;

EM_JS(void, ShowCrashOnPage, (const char* report), {
    if (Module["onCrash"])
        Module["onCrash"](UTF8ToString(report));
});

EM_JS(void, TellPageRunStarted, (), {
    if (Module["onRunStarted"])
        Module["onRunStarted"]();
});

EM_JS(void, TellPageRunEnded, (int status), {
    if (Module["onRunEnded"])
        Module["onRunEnded"](status);
});

void End(BrowserLoop& loop, int status) {
    loop.ended = true;
    emscripten_cancel_main_loop();
    TellPageRunEnded(loop.hooks.finished ? loop.hooks.finished(status) : status);
}

// One frame as the desktop loop plays it; false when the run is over.
bool PlayFrame(BrowserLoop& loop) {
    if (failNextFrame)
        throw std::runtime_error("the page asked this frame to fail");
    Services& services = loop.runtime.GetServices();
    if (services.input)
        loop.window.PumpEvents(*services.input);
    if (loop.window.QuitRequested())
        return false;
    if (loop.window.TakeResized())
        FitToWindow(loop.runtime, loop.window);
    if (loop.window.Suspended() != loop.lifecycle.Suspended()) {
        if (loop.window.Suspended()) {
            loop.lifecycle.Suspend();
        } else {
            loop.lifecycle.Resume();
            // The time spent away is not game time.
            loop.last = Clock::now();
        }
    }
    if (loop.window.InBackground())
        return true;

    const Clock::time_point now = Clock::now();
    const float measured = std::chrono::duration<float>(now - loop.last).count();
    loop.last = now;
    if (loop.hooks.before)
        loop.hooks.before();
    loop.runtime.Frame(loop.fixedStep > 0.0f ? loop.fixedStep
                                             : std::clamp(measured, 0.0f, MaxWindowFrameSeconds));
    loop.window.Present();
    ++loop.frame;
    if (loop.hooks.after && !loop.hooks.after())
        return false;
    if (services.scenes->QuitRequested() || UnansweredPauseRequest(services))
        return false;
    return loop.maxFrames < 0 || loop.frame < loop.maxFrames;
}

void AnimationFrame() {
    BrowserLoop& loop = *running;
    bool goesOn = true;
    if (const auto crash = RunGuardedFrame([&] { goesOn = PlayFrame(loop); })) {
        loop.ended = true;
        emscripten_cancel_main_loop();
        ShowCrashOnPage(crash->c_str());
        return;
    }
    if (!goesOn)
        End(loop, 0);
}

// A hidden page gets no more animation frames, so the game is suspended (time stopped, sound held,
// progress saved) inside the browser's event itself, as SDL turns it into a window event.
int SuspendInsideTheEvent(void*, SDL_Event* event) {
    if (!running || running->ended)
        return 0;
    const bool away = event->type == SDL_APP_WILLENTERBACKGROUND ||
                      event->type == SDL_APP_DIDENTERBACKGROUND ||
                      (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_HIDDEN ||
                                                          event->window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                                          event->window.event == SDL_WINDOWEVENT_FOCUS_LOST));
    if (away) {
        if (const auto crash = RunGuardedFrame([] { running->lifecycle.Suspend(); })) {
            running->ended = true;
            emscripten_cancel_main_loop();
            ShowCrashOnPage(crash->c_str());
        }
    }
    return 0;
}

} // namespace

int RunWindowed(Runtime& runtime, Window& window, int maxFrames, const FrameHooks& hooks, float fixedStep) {
    // Kept for the life of the page: the browser calls into it after this function is gone.
    running = new BrowserLoop(runtime, window, maxFrames, hooks, fixedStep);
    SDL_AddEventWatch(&SuspendInsideTheEvent, nullptr);
    TellPageRunStarted();
    // Frames at the browser's own pace; the call does not return (simulating an endless loop).
    emscripten_set_main_loop(&AnimationFrame, 0, 1);
    return 0;
}

} // namespace Engine

// Calls the page makes into the running game.
extern "C" {

// The browser's back button: the phone's back key, which opens the pause screen.
EMSCRIPTEN_KEEPALIVE void prairie_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        event.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&event);
    }
}

// Seconds of game time so far (it stands still while the game is paused or away).
EMSCRIPTEN_KEEPALIVE double prairie_game_seconds() {
    return Engine::running ? Engine::running->runtime.GetServices().time->Now() : 0.0;
}

// Makes the next frame throw, as a fault in the game would (the page's tests use it).
EMSCRIPTEN_KEEPALIVE void prairie_fail_next_frame() {
    Engine::failNextFrame = true;
}

// Frames played so far.
EMSCRIPTEN_KEEPALIVE int prairie_frames() {
    return Engine::running ? Engine::running->frame : 0;
}
}
