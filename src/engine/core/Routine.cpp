/*
 * Runs coroutines across frames. Start takes over the coroutine's handle and runs its first step,
 * Park stores when it may go on, and ResumeDue resumes it and parks it again until it finishes.
 * From Start on, the runner owns the handle and destroys it exactly once: on finish, on owner
 * expiry or in Clear.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace Engine {

namespace {
// Summed frame times drift by a few ulps; a wait of 1.0 s must fire in the frame that reaches 1.0 s.
constexpr double TimeTolerance = 1e-6;
} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle)
            _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle)
        _handle.destroy();
}

RoutineRunner::~RoutineRunner() {
    Clear();
}

void RoutineRunner::Start(std::weak_ptr<const void> owner, Routine routine) {
    Running running;
    running.owner = std::move(owner);
    running.handle = routine.Release();
    if (!running.handle)
        return;
    running.handle.resume();
    if (Park(running))
        _routines.push_back(running);
}

bool RoutineRunner::Park(Running& running) {
    if (running.handle.done()) {
        running.handle.destroy();
        return false;
    }
    // NextFrame leaves waitSeconds at 0; the stored frame number is what holds such a routine
    // back.
    running.suspendedFrame = _time.Frame();
    running.resumeAt = _time.Now() + running.handle.promise().waitSeconds;
    return true;
}

void RoutineRunner::ResumeDue() {
    // Routines started while resuming wait for the next frame, so walk only those present now.
    const size_t count = _routines.size();
    std::vector<Running> kept;
    kept.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Copied, because a resumed routine may call Start, and that push_back can reallocate
        // _routines.
        Running running = _routines[i];
        if (running.owner.expired()) {
            running.handle.destroy();
            continue;
        }
        // The frame test comes first, so even WaitSeconds{0} waits for a later frame.
        const bool due =
            _time.Frame() > running.suspendedFrame &&
            (running.handle.promise().waitsFrame || _time.Now() + TimeTolerance >= running.resumeAt);
        if (!due) {
            kept.push_back(running);
            continue;
        }
        running.handle.resume();
        if (Park(running))
            kept.push_back(running);
    }
    // Carries over the routines started during the loop above, which the swap would otherwise drop
    // without destroying.
    for (size_t i = count; i < _routines.size(); ++i)
        kept.push_back(_routines[i]);
    _routines.swap(kept);
}

void RoutineRunner::Clear() {
    for (Running& running : _routines)
        running.handle.destroy();
    _routines.clear();
}

} // namespace Engine
