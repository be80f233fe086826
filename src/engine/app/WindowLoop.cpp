// The frame loop of a window on a desktop, where the game owns the loop (WindowLoopWeb.cpp: a browser).
#include "engine/app/WindowedRun.h"

#include "engine/app/AppLifecycle.h"
#include "engine/app/FramePacer.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int SuspendedWaitMilliseconds = 100;

} // namespace

int RunWindowed(Runtime& runtime, Window& window, int maxFrames, const FrameHooks& hooks, float fixedStep) {
    Services& services = runtime.GetServices();
    AppLifecycle lifecycle(runtime);
    FramePacer pacer(window.RefreshRate());
    Clock::time_point last = Clock::now();

    for (int frame = 0; maxFrames < 0 || frame < maxFrames;) {
        if (lifecycle.Suspended())
            window.WaitForEvent(SuspendedWaitMilliseconds);
        if (services.input)
            window.PumpEvents(*services.input);
        if (window.QuitRequested())
            break;
        if (window.TakeResized())
            FitToWindow(runtime, window);

        if (window.Suspended() != lifecycle.Suspended()) {
            if (window.Suspended()) {
                lifecycle.Suspend();
            } else {
                lifecycle.Resume();
                // The time spent away is not game time.
                last = Clock::now();
            }
        }
        // A phone takes the drawing surface away from an app in the background.
        if (window.InBackground())
            continue;

        const Clock::time_point now = Clock::now();
        const float measured = std::chrono::duration<float>(now - last).count();
        last = now;
        if (hooks.before)
            hooks.before();
        runtime.Frame(fixedStep > 0.0f ? fixedStep : std::clamp(measured, 0.0f, MaxWindowFrameSeconds));
        window.Present();
        ++frame;
        if (hooks.after && !hooks.after())
            break;
        if (services.scenes->QuitRequested() || UnansweredPauseRequest(services))
            break;
        std::this_thread::sleep_for(pacer.SleepAfterFrame(Clock::now()));
    }
    return hooks.finished ? hooks.finished(0) : 0;
}

} // namespace Engine
