#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

namespace Engine {

class AudioClip;

// The sound output the engine plays through: voices that each play one clip at a time. A voice is heard
// the same wherever the listener is until it is placed in the world.
class AudioBackend {
public:
    // A voice handle; 0 is none.
    using Voice = uint32_t;

    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // A new, silent voice, or 0 when no more can be made.
    virtual Voice CreateVoice() = 0;
    // Stops the voice and frees it; the handle means nothing afterwards.
    virtual void ReleaseVoice(Voice voice) = 0;
    // Plays `clip` from its start on the voice (cutting off what it played before).
    virtual void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    // True from Play until the clip has been heard to its end (never ends while looping), or Stop.
    virtual bool IsPlaying(Voice voice) const = 0;
    // Holds every voice where it is while the game is paused, and lets them go on afterwards.
    virtual void SetPaused(bool paused) = 0;
    // Puts the voice at a world position, loudest within nearDistance and fading with distance beyond
    // it; not spatial, it sits on the listener. World coordinates are the engine's (+x right, +y up,
    // +z forward).
    virtual void Place(Voice voice, bool spatial, const glm::vec3& position, float nearDistance) = 0;
    // The voice's own loudness, 0 to 1, while it plays.
    virtual void SetGain(Voice voice, float gain) = 0;
    virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    // The loudness of everything, 0 (silent) to 1.
    virtual void SetMasterGain(float gain) = 0;
};

} // namespace Engine
