#include "fx/GameFeel.h"

#include "engine/core/Haptics.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "fx/LevelMusic.h"

#include <algorithm>
#include <cmath>

namespace Prairie {

void GameFeel::HitStop(float seconds) {
    _hitStop = std::max(_hitStop, seconds);
}

void GameFeel::SlowMotion(float seconds) {
    _slowMotion = std::max(_slowMotion, seconds);
}

void GameFeel::Shake(float degrees, float seconds) {
    // A stronger shake takes over; a weaker one while a strong one dies away adds nothing.
    const float now = _shakeLength > 0.0f ? _shakeDegrees * _shakeLeft / _shakeLength : 0.0f;
    if (degrees < now || seconds <= 0.0f)
        return;
    _shakeDegrees = degrees;
    _shakeLength = seconds;
    _shakeLeft = seconds;
    _shakeClock = 0.0f;
}

void GameFeel::Rumble(float strength, float seconds) {
    if (Engine::Haptics* haptics = GetServices().haptics)
        haptics->Rumble(strength, seconds);
}

void GameFeel::Showdown() {
    if (LevelMusic* music = GetScene().FindBehaviour<LevelMusic>())
        music->Showdown();
}

void GameFeel::EngineFrame() {
    Engine::Time& time = *GetServices().time;
    // Under the pause screen or an advertisement everything waits, the slowing included.
    if (time.Paused())
        return;
    // The scale this frame sets is the next frame's; the frame that asked for it has passed already.
    time.SetTimeScale(_hitStop > 0.0f ? HitStopScale : _slowMotion > 0.0f ? SlowMotionScale : 1.0f);
    const float dt = time.UnscaledDeltaTime();
    _hitStop = std::max(0.0f, _hitStop - dt);
    _slowMotion = std::max(0.0f, _slowMotion - dt);

    Engine::Camera* eye = camera.Get();
    if (!eye)
        return;
    if (_shakeLeft <= 0.0f) {
        eye->shake = glm::vec3(0.0f);
        return;
    }
    _shakeClock += dt;
    _shakeLeft = std::max(0.0f, _shakeLeft - dt);
    const float strength = _shakeDegrees * _shakeLeft / _shakeLength;
    // Two unrelated wobbles per axis: a shake that reads as a jolt, not a swing, and takes nothing
    // from the game's random numbers.
    const float t = _shakeClock;
    eye->shake = strength * glm::vec3(std::sin(t * 61.0f) * 0.6f + std::sin(t * 97.0f) * 0.4f,
                                      std::sin(t * 73.0f + 1.3f) * 0.6f + std::sin(t * 43.0f) * 0.4f,
                                      std::sin(t * 37.0f + 0.7f) * 0.5f);
}

void GameFeel::EngineRemoved() {
    GetServices().time->SetTimeScale(1.0f);
    if (Engine::Camera* eye = camera.Get())
        eye->shake = glm::vec3(0.0f);
}

} // namespace Prairie
