#pragma once

#include <functional>

namespace Engine {

class Runtime;
class Window;
struct Services;

// Longest frame the game clock is given in a window: a stall (a debugger, a slow disk) plays out as
// a short step, not a jump.
constexpr float MaxWindowFrameSeconds = 0.1f;

// Adds the modules that come with a window (the renderer on its GL context, a controller's rumble) and fits
// the game's screen and the renderer's viewport to the window's picture.
void AddWindowModules(Runtime& runtime, Window& window);

// Plays the runtime's current scene in the window until it is closed, the scene asks to quit (the
// quit control), a pause request (Escape, back) goes unanswered or `maxFrames` frames have run (when
// not negative): platform events, one frame of measured time (clamped), presenting the picture, then a
// sleep to the display's next refresh when presenting did not wait for it. While the app is in the
// background, minimised or unfocused it is suspended (AppLifecycle); in the background no frames are
// played at all. The hooks, when given, run around every frame; `after` ends the run by returning
// false; `finished` runs once the loop has ended, with the exit code, and returns the exit code the
// run ends with. Returns that exit code.
// With `fixedStep` above zero every frame is that many seconds of game time instead of the measured
// time, so a run in a window plays out as the same run headless does.
// In a browser the page owns the loop: RunWindowed hands every frame to the browser's animation frames
// and never returns (the stack it was called from stays as it is), so what follows the run belongs in
// `finished`; a hidden page is suspended inside the browser's own event, as it gets no frames after it.
struct FrameHooks {
    std::function<void()> before;
    std::function<bool()> after;
    std::function<int(int status)> finished = nullptr;
};
// Escape or back that nothing in the scene answered (no pause screen to open) leaves the game.
bool UnansweredPauseRequest(const Services& services);

int RunWindowed(Runtime& runtime, Window& window, int maxFrames = -1, const FrameHooks& hooks = {},
                float fixedStep = 0.0f);

// Fits the game's screen and the renderer to the window's current picture.
void FitToWindow(Runtime& runtime, const Window& window);

} // namespace Engine
