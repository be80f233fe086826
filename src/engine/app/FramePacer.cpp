#include "engine/app/FramePacer.h"

namespace Engine {

namespace {
// A wait shorter than this is the display's own jitter, not a swap that failed to block.
constexpr std::chrono::nanoseconds Slack = std::chrono::milliseconds(1);
} // namespace

FramePacer::FramePacer(double refreshHz)
    : _period(std::chrono::nanoseconds(
          static_cast<long long>(1e9 / (refreshHz > 0.0 ? refreshHz : UnknownRefreshHz)))) {}

std::chrono::nanoseconds FramePacer::SleepAfterFrame(Clock::time_point now) {
    if (!_started) {
        _started = true;
        _next = now;
    }
    _next += _period;
    // A frame that ran long (or a display that waits longer than we think) moves the beat rather
    // than rushing a burst of frames to catch up.
    if (_next < now)
        _next = now;
    const std::chrono::nanoseconds wait = _next - now;
    return wait > Slack ? wait : std::chrono::nanoseconds(0);
}

} // namespace Engine
