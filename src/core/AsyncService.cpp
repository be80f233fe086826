/*
 * Runs each delayed call as its own coroutine, which skips an empty callback after the wait.
 */
#include "core/AsyncService.h"

namespace Prairie {

void AsyncService::ExecuteDelayed(std::function<void()> callback, float delay) {
    StartRoutine(Execute(std::move(callback), delay));
}

// Both parameters are taken by value because the coroutine needs them after ExecuteDelayed has
// returned.
Engine::Routine AsyncService::Execute(std::function<void()> callback, float delay) {
    co_await Engine::WaitSeconds{delay};
    if (callback)
        callback();
}

} // namespace Prairie
