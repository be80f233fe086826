#include "engine/app/WindowedRun.h"

#include "engine/app/EngineModules.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace Engine {

namespace {

using Clock = std::chrono::steady_clock;

// Without vsync the loop keeps to about this rate rather than spinning the processor.
constexpr auto FrameBudget = std::chrono::microseconds(16667);
constexpr int SuspendedWaitMilliseconds = 100;

} // namespace

void FitToWindow(Runtime& runtime, const Window& window) {
    const ViewportRect& picture = window.Picture();
    if (Input* input = runtime.GetServices().input)
        input->SetScreenSize(glm::vec2(picture.size));
    if (Renderer* renderer = runtime.GetServices().renderer) {
        renderer->SetDrawableSize(window.DrawableSize());
        renderer->SetViewport(picture);
    }
}

void AddWindowModules(Runtime& runtime, Window& window) {
    AddRenderer(runtime, window.DrawableSize());
    FitToWindow(runtime, window);
}

int RunWindowed(Runtime& runtime, Window& window, int maxFrames, const FrameHooks& hooks) {
    Services& services = runtime.GetServices();
    Time& time = *services.time;
    bool suspended = false;
    bool pausedBefore = false;
    Clock::time_point last = Clock::now();

    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (suspended)
            window.WaitForEvent(SuspendedWaitMilliseconds);
        if (services.input)
            window.PumpEvents(*services.input);
        if (window.QuitRequested())
            break;
        if (window.TakeResized())
            FitToWindow(runtime, window);

        if (window.Suspended() != suspended) {
            suspended = window.Suspended();
            if (suspended) {
                pausedBefore = time.Paused();
                time.SetPaused(true);
            } else {
                time.SetPaused(pausedBefore);
                // The time spent away is not game time.
                last = Clock::now();
                runtime.CurrentScene().ForEachBehaviour(
                    [](Behaviour& behaviour) { behaviour.EngineAppResumed(); });
            }
        }

        const Clock::time_point now = Clock::now();
        const float measured = std::chrono::duration<float>(now - last).count();
        last = now;
        if (hooks.before)
            hooks.before();
        runtime.Frame(std::clamp(measured, 0.0f, MaxWindowFrameSeconds));
        window.Present();
        if (hooks.after && !hooks.after())
            break;

        if (!window.VSync()) {
            const auto spent = Clock::now() - now;
            if (spent < FrameBudget)
                std::this_thread::sleep_for(FrameBudget - spent);
        }
    }
    return 0;
}

} // namespace Engine
