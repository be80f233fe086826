/*
 * Hands batches of callbacks from a calling thread to one worker and blocks the caller until they
 * have run. _busy marks a batch as outstanding: Deliver sets it, Run clears it, and both do so
 * under _mutex.
 */
#include "engine/sdk/NotificationThread.h"

#include "engine/core/Log.h"

#include <exception>

namespace Engine {

// _thread is the last member declared, so the mutex, conditions and flags exist before Run uses
// them.
NotificationThread::NotificationThread() : _thread([this] { Run(); }) {}

NotificationThread::~NotificationThread() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

// Must not be called from a callback in the batch: the worker would wait for itself.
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
        // Tested after waking, so a batch already handed over still runs before a stop ends the
        // loop.
        if (!_busy)
            return;
        std::vector<std::function<void()>> batch = std::move(_batch);
        _batch.clear();
        lock.unlock();
        for (const auto& callback : batch) {
            // A throwing receiver must not take the worker, and with it every later notification, down.
            try {
                if (callback)
                    callback();
            } catch (const std::exception& error) {
                Log::Error(std::string("an SDK notification handler threw: ") + error.what());
            } catch (...) {
                Log::Error("an SDK notification handler threw");
            }
        }
        lock.lock();
        _busy = false;
        _done.notify_all();
    }
}

} // namespace Engine
