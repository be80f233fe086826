#pragma once

#include "engine/audio/AudioBackend.h"

#include <unordered_map>

namespace Engine {

class Time;

// Plays nothing but keeps playback timing in game time: a voice plays for its clip's duration from the
// moment it is started, so "is it still playing" reads as it would with a sound device. It keeps what
// would be heard (loudness, placement) so that it can be checked.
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
    void Place(Voice voice, bool spatial, const glm::vec3& position, float nearDistance) override;
    void SetGain(Voice voice, float gain) override;
    void SetListener(const glm::vec3& position, const glm::vec3&, const glm::vec3&) override {
        _listener = position;
    }
    void SetMasterGain(float gain) override { _masterGain = gain; }

    // What would be heard: a voice's loudness (0 for a voice that does not exist) and whether it is
    // placed in the world, and where.
    float Gain(Voice voice) const;
    bool Spatial(Voice voice) const;
    glm::vec3 Position(Voice voice) const;
    glm::vec3 Listener() const { return _listener; }
    float MasterGain() const { return _masterGain; }
    size_t VoiceCount() const { return _voices.size(); }

private:
    struct Playback {
        double endTime = 0.0;
        bool playing = false;
        bool loop = false;
        float gain = 1.0f;
        bool spatial = false;
        glm::vec3 position{0.0f};
    };

    const Time& _time;
    std::unordered_map<Voice, Playback> _voices;
    Voice _nextVoice = 1;
    glm::vec3 _listener{0.0f};
    float _masterGain = 1.0f;
};

} // namespace Engine
