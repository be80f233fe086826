#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

class AudioClip;

// The sound output the engine plays through: voices that each play one clip at a time. Heard the same
// wherever the listener is.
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
};

} // namespace Engine
