#pragma once

#include <chrono>

namespace Engine {

// Keeps a windowed frame loop to the display's refresh rate. Where presenting waits for the display
// the frames already come at that rate and the pacer asks for no sleep; where the swap interval is
// accepted but presenting returns at once (an offscreen driver, some phone drivers) it asks the loop
// to sleep to the next refresh instead of spinning the processor.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double UnknownRefreshHz = 60.0;

    // A rate that is not positive (the display did not say) counts as 60 Hz.
    explicit FramePacer(double refreshHz);

    std::chrono::nanoseconds Period() const { return _period; }
    // Called once a frame has been presented, at `now`: how long to sleep before the next one.
    std::chrono::nanoseconds SleepAfterFrame(Clock::time_point now);

private:
    std::chrono::nanoseconds _period;
    Clock::time_point _next{};
    bool _started = false;
};

} // namespace Engine
