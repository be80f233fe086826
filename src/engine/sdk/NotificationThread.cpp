/*
 * Hands each batch of callbacks to one worker thread and blocks the caller until it has run, with
 * _busy, guarded by _mutex, marking the batch as outstanding.
 */
#include "engine/sdk/NotificationThread.h"

namespace Engine {

// The header declares _thread last, so the mutex, conditions and flags Run uses exist before it
// starts.
NotificationThread::NotificationThread() : _thread([this] { Run(); }) {}

NotificationThread::~NotificationThread() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void NotificationThread::Deliver(std::vector<std::function<void()>> batch) {
    if (batch.empty())
        return;
    std::unique_lock<std::mutex> lock(_mutex);
    _batch = std::move(batch);
    _busy = true;
    _wake.notify_one();
    _done.wait(lock, [this] { return !_busy; });
}

void NotificationThread::Run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _busy || _stop; });
        // Checking _busy rather than _stop lets a batch already handed over run before the worker
        // exits.
        if (!_busy)
            return;
        std::vector<std::function<void()>> batch = std::move(_batch);
        _batch.clear();
        lock.unlock();
        Call(batch);
        lock.lock();
        _busy = false;
        _done.notify_all();
    }
}

} // namespace Engine
