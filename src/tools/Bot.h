#pragma once

namespace Engine {
class Runtime;
}

namespace Prairie {

// A headless player: before each frame it queues that frame's pointer action, as a finger would.
class Bot {
public:
    virtual ~Bot() = default;
    virtual void BeforeFrame(Engine::Runtime& runtime) = 0;
};

} // namespace Prairie
