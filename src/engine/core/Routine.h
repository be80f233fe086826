#pragma once

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class Time;

// A routine is a coroutine that runs on the main thread across frames. It waits with
// `co_await WaitSeconds{s}` (seconds of game time) or `co_await NextFrame{}` and dies with its owner.
class Routine {
public:
    struct promise_type {
        float waitSeconds = 0.0f;
        bool waitsFrame = false;

        Routine get_return_object() {
            return Routine(Coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Coro::coroutine_handle<promise_type> Release() {
        auto handle = _handle;
        _handle = {};
        return handle;
    }

private:
    explicit Routine(Coro::coroutine_handle<promise_type> handle) : _handle(handle) {}
    Coro::coroutine_handle<promise_type> _handle;
};

// Suspends the routine until at least `seconds` of game time have passed.
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coro::coroutine_handle<Routine::promise_type> handle) const noexcept {
        handle.promise().waitSeconds = seconds;
        handle.promise().waitsFrame = false;
    }
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coro::coroutine_handle<Routine::promise_type> handle) const noexcept {
        handle.promise().waitSeconds = 0.0f;
        handle.promise().waitsFrame = true;
    }
    void await_resume() const noexcept {}
};

// Keeps every running routine with its owner and resumes the due ones once per frame.
class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : _time(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine's first step at once (inside this call); it then goes on in later frames, for
    // as long as its owner (the behaviour that started it) is alive.
    void Start(std::weak_ptr<const void> owner, Routine routine);
    // Resumes every routine whose wait is over; routines whose owner is gone are dropped unresumed.
    void ResumeDue();
    void Clear();
    size_t Count() const { return _routines.size(); }

private:
    struct Running {
        std::weak_ptr<const void> owner;
        Coro::coroutine_handle<Routine::promise_type> handle;
        double resumeAt = 0.0;
        int64_t suspendedFrame = 0;
    };

    // Records the wait the routine asked for, or destroys it when it has finished.
    bool Park(Running& running);

    const Time& _time;
    std::vector<Running> _routines;
};

} // namespace Engine
