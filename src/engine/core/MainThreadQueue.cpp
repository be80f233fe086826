/*
 * Collects callbacks under a mutex and runs them in the order posted.
 */
#include "engine/core/MainThreadQueue.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.push_back(std::move(callback));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock is released before any callback runs, so a callback can call Post without
        // deadlocking.
        std::lock_guard<std::mutex> lock(_mutex);
        batch.swap(_pending);
    }
    for (auto& callback : batch)
        if (callback)
            callback();
}

void MainThreadQueue::Clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _pending.clear();
}

} // namespace Engine
