#pragma once

#include "engine/audio/AudioBackend.h"

#include <unordered_map>

namespace Engine {

class Time;

// Plays nothing but keeps playback timing in game time: a voice plays for its clip's duration from the
// moment it is started, so "is it still playing" reads as it would with a sound device.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(const Time& time) : _time(time) {}

    const char* Name() const override { return "null"; }
    Voice CreateVoice() override;
    void ReleaseVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    // Game time stands still while paused, so timing needs nothing more.
    void SetPaused(bool) override {}
    // Nothing is heard, so placement and loudness change nothing.
    void Place(Voice, bool, const glm::vec3&, float) override {}
    void SetGain(Voice, float) override {}
    void SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) override {}
    void SetMasterGain(float) override {}

private:
    struct Playback {
        double endTime = 0.0;
        bool playing = false;
        bool loop = false;
    };

    const Time& _time;
    std::unordered_map<Voice, Playback> _voices;
    Voice _nextVoice = 1;
};

} // namespace Engine
