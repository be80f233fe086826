// A browser page without shared memory has one thread: the notifications run on it, in the same order
// and at the same moment of the frame as the worker delivers them on a desktop (Deliver returns only
// once every callback has run there too).
#include "engine/sdk/NotificationThread.h"

namespace Engine {

NotificationThread::NotificationThread() = default;

NotificationThread::~NotificationThread() = default;

void NotificationThread::Deliver(std::vector<std::function<void()>> batch) {
    Call(batch);
}

void NotificationThread::Run() {}

} // namespace Engine
