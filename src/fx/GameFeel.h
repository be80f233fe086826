#pragma once

#include "core/EngineTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Prairie {

// How hits feel beyond what they do: game time held back for a few frames on a kill or a blast
// (hit-stop), slowed at the last kill of a level, a short shake of the picture and the device's
// vibration. Time is slowed through the clock's scale, as the pause and full-screen advertisements
// stop it, and counted in the frames' own (unscaled) seconds, so a run slows the same way headless
// and in a window, and a replay of its presses plays out the same. The rules never read any of it.
class GameFeel : public Engine::Behaviour {
public:
    // Game time runs at this share of real time during a hit-stop, and during slow motion.
    static constexpr float HitStopScale = 0.05f;
    static constexpr float SlowMotionScale = 0.3f;

    // The camera whose picture shakes.
    Engine::Ref<Engine::Camera> camera;

    // Game time crawls for `seconds` of the frames' time (a longer one already going is kept).
    void HitStop(float seconds);
    void SlowMotion(float seconds);
    // A shake of the picture by up to `degrees`, dying away over `seconds`.
    void Shake(float degrees, float seconds);
    void Rumble(float strength, float seconds);
    // The music turns to the showdown tune (the scene's LevelMusic, when it has one).
    void Showdown();

    bool Slowed() const { return _hitStop > 0.0f || _slowMotion > 0.0f; }

    void EngineFrame() override;
    void EngineRemoved() override;

private:
    float _hitStop = 0.0f;
    float _slowMotion = 0.0f;
    float _shakeDegrees = 0.0f;
    float _shakeLength = 0.0f;
    float _shakeLeft = 0.0f;
    // Frame seconds since the shake began, for its wobble.
    float _shakeClock = 0.0f;
};

} // namespace Prairie
