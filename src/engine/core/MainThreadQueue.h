#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

// Callbacks that other threads hand to the main thread; the frame loop runs them between behaviour
// frame calls and animation, never while a behaviour or the game's pipeline is running.
class MainThreadQueue {
public:
    void Post(std::function<void()> callback);
    // Runs what was posted before this call; callbacks posted while draining wait for the next frame.
    void Drain();
    void Clear();

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
};

} // namespace Engine
