// The part of the notification thread that both platforms share: running one batch of callbacks.
#include "engine/sdk/NotificationThread.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace Engine {

void NotificationThread::Call(const std::vector<std::function<void()>>& batch) {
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
}

} // namespace Engine
