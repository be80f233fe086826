#pragma once

#include <glm/vec2.hpp>

namespace Engine {
class Runtime;
}

namespace Prairie {

class EcsStartup;

// A headless player: before each frame it queues that frame's pointer action, as a finger would.
class Bot {
public:
    virtual ~Bot() = default;
    virtual void BeforeFrame(Engine::Runtime& runtime) = 0;

protected:
    // What every bot does first in a frame: lifts the finger pressed the frame before, leaves a
    // paused game alone and presses the start or tutorial control while one waits. The game's
    // start-up once play is on and this frame is free for aiming, else none.
    EcsStartup* ReadyToAim(Engine::Runtime& runtime);
    // Puts the finger down on `point`; it is lifted before the next frame.
    void Tap(Engine::Runtime& runtime, const glm::vec2& point);

private:
    bool _pressed = false;
};

} // namespace Prairie
