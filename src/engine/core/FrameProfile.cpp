/*
 * Splits the thread's CPU time among nested phases using a stack of open phases and one timestamp.
 * Enter and Leave both charge the time since the last event to the innermost phase before changing
 * the stack, so they have to be paired.
 */
#include "engine/core/FrameProfile.h"

#include "engine/platform/Platform.h"

namespace Engine {

void FrameProfile::Charge(int64_t now) {
    // Entering A at 0, B at 3, leaving B at 5 and A at 6 charges A 3 + 1 and B 2. Time with no
    // phase open is dropped.
    if (!_open.empty())
        _nanoseconds[static_cast<size_t>(_open.back())] += now - _since;
    _since = now;
}

void FrameProfile::Enter(FramePhase phase) {
    Charge(Platform::ThreadCpuNanoseconds());
    _open.push_back(phase);
}

void FrameProfile::Leave() {
    Charge(Platform::ThreadCpuNanoseconds());
    if (!_open.empty())
        _open.pop_back();
}

double FrameProfile::Milliseconds(FramePhase phase) const {
    return static_cast<double>(_nanoseconds[static_cast<size_t>(phase)]) / 1e6;
}

double FrameProfile::TotalMilliseconds() const {
    int64_t total = 0;
    for (int64_t part : _nanoseconds)
        total += part;
    return static_cast<double>(total) / 1e6;
}

const char* FrameProfile::Name(FramePhase phase) {
    switch (phase) {
    case FramePhase::Input:
        return "input";
    case FramePhase::Physics:
        return "physics";
    case FramePhase::FrameCalls:
        return "frame calls";
    case FramePhase::Pipeline:
        return "pipeline";
    case FramePhase::Animation:
        return "animation";
    case FramePhase::Effects:
        return "effects";
    case FramePhase::Drawing:
        return "drawing";
    case FramePhase::Removals:
        return "removals";
    case FramePhase::Count:
        break;
    }
    return "?";
}

} // namespace Engine
