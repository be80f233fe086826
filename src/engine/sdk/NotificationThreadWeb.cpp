// A browser page without shared memory has one thread: the notifications run on it, in the same order
// and at the same moment of the frame as the worker delivers them on a desktop (Deliver returns only
// once every callback has run there too).
#include "engine/sdk/NotificationThread.h"

#include "engine/core/Log.h"

#include <exception>

namespace Engine {

NotificationThread::NotificationThread() = default;

NotificationThread::~NotificationThread() = default;

void NotificationThread::Deliver(std::vector<std::function<void()>> batch) {
    for (const auto& callback : batch) {
        // A throwing receiver must not take every later notification down.
        try {
            if (callback)
                callback();
        } catch (const std::exception& error) {
            Log::Error(std::string("an SDK notification handler threw: ") + error.what());
        } catch (...) {
            Log::Error("an SDK notification handler threw");
        }
    }
}

void NotificationThread::Run() {}

} // namespace Engine
