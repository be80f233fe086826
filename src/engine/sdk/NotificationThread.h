#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

// The worker thread on which the local SDKs call their notifications, as a real SDK may call them on a
// thread of its own. The main thread hands over a batch and waits until every callback in it has run,
// so notifications reach the main-thread queue in the same order in every run.
class NotificationThread {
public:
    NotificationThread();
    ~NotificationThread();
    NotificationThread(const NotificationThread&) = delete;
    NotificationThread& operator=(const NotificationThread&) = delete;

    // Calls each callback, in order, on the worker thread, and returns once all have been called.
    void Deliver(std::vector<std::function<void()>> batch);
    std::thread::id Id() const { return _thread.get_id(); }

private:
    void Run();
    // Calls each callback of a batch in order (NotificationCallbacks.cpp, shared by both platforms'
    // threads); one that throws is logged and the rest still run.
    static void Call(const std::vector<std::function<void()>>& batch);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::vector<std::function<void()>> _batch;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

} // namespace Engine
