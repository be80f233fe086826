#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// The parts of a frame whose CPU time a profiled run reports.
enum class FramePhase { Input, Physics, FrameCalls, Pipeline, Animation, Effects, Drawing, Removals, Count };

// CPU time of this thread spent in each phase of the frame, summed over the run. Off unless enabled,
// and then nothing is measured. A phase entered inside another one (the game's pipeline inside the
// frame calls) counts on its own, and the enclosing phase does not count meanwhile.
class FrameProfile {
public:
    void Enable() { _enabled = true; }
    bool Enabled() const { return _enabled; }

    void Enter(FramePhase phase);
    void Leave();

    double Milliseconds(FramePhase phase) const;
    double TotalMilliseconds() const;
    // The phase's name in reports: "input", "physics", "frame calls", ...
    static const char* Name(FramePhase phase);

private:
    static constexpr size_t PhaseCount = static_cast<size_t>(FramePhase::Count);
    void Charge(int64_t now);

    bool _enabled = false;
    std::array<int64_t, PhaseCount> _nanoseconds{};
    std::vector<FramePhase> _open;
    int64_t _since = 0;
};

// Counts the time until the end of the scope to one phase; does nothing without a profile.
class PhaseScope {
public:
    PhaseScope(FrameProfile* profile, FramePhase phase)
        : _profile(profile && profile->Enabled() ? profile : nullptr) {
        if (_profile)
            _profile->Enter(phase);
    }
    ~PhaseScope() {
        if (_profile)
            _profile->Leave();
    }
    PhaseScope(const PhaseScope&) = delete;
    PhaseScope& operator=(const PhaseScope&) = delete;

private:
    FrameProfile* _profile;
};

} // namespace Engine
