#pragma once

#include <cstdint>

namespace Engine {

// The game clock. All game time is scaled time from here; a paused clock gives frames of zero length.
class Time {
public:
    static constexpr float FixedStep = 1.0f / 60.0f;

    // Starts a frame that lasted rawSeconds of real (or stepped) time.
    void BeginFrame(float rawSeconds) {
        _unscaledDeltaTime = rawSeconds;
        _deltaTime = _paused ? 0.0f : rawSeconds * _timeScale;
        _time += _deltaTime;
        ++_frame;
    }

    float DeltaTime() const { return _deltaTime; }
    // The frame's raw length, neither scaled nor paused: for things that run while the game is paused
    // (a full-screen advertisement's countdown).
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // Seconds of game time since the clock started, counting the current frame.
    double Now() const { return _time; }
    int64_t Frame() const { return _frame; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    bool Paused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }

private:
    double _time = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timeScale = 1.0f;
    int64_t _frame = 0;
    bool _paused = false;
};

} // namespace Engine
