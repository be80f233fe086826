/*
 * Stands in for a sound device by bookkeeping alone. Play notes when the clip would end in game
 * time and IsPlaying compares the clock with it, so no update is needed each frame. Calls on a
 * voice that was never made or is already released change nothing.
 */
#include "engine/audio/detail/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace Engine {

// Voices count up from 1, which leaves 0 free to mean no voice.
AudioBackend::Voice NullAudioBackend::CreateVoice() {
    const Voice voice = _nextVoice++;
    _voices[voice] = Playback{};
    return voice;
}

void NullAudioBackend::ReleaseVoice(Voice voice) {
    _voices.erase(voice);
}

// A 1.5 second clip started at 10.0 gets the end time 11.5, and from 11.5 on it no longer counts
// as playing. Without a clip the voice is simply not playing.
void NullAudioBackend::Play(Voice voice, const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    auto found = _voices.find(voice);
    if (found == _voices.end())
        return;
    Playback& playback = found->second;
    playback.playing = clip != nullptr;
    playback.loop = loop;
    playback.gain = volume;
    playback.endTime = _time.Now() + (clip ? clip->Duration() : 0.0);
}

void NullAudioBackend::Stop(Voice voice) {
    if (auto found = _voices.find(voice); found != _voices.end())
        found->second.playing = false;
}

bool NullAudioBackend::IsPlaying(Voice voice) const {
    auto found = _voices.find(voice);
    if (found == _voices.end() || !found->second.playing)
        return false;
    const Playback& playback = found->second;
    // A looping voice ignores its end time and plays until Stop, a new Play or its release.
    return playback.loop || _time.Now() < playback.endTime;
}

void NullAudioBackend::Place(Voice voice, bool spatial, const glm::vec3& position, float) {
    if (auto found = _voices.find(voice); found != _voices.end()) {
        found->second.spatial = spatial;
        found->second.position = position;
    }
}

void NullAudioBackend::SetGain(Voice voice, float gain) {
    if (auto found = _voices.find(voice); found != _voices.end())
        found->second.gain = gain;
}

float NullAudioBackend::Gain(Voice voice) const {
    auto found = _voices.find(voice);
    return found == _voices.end() ? 0.0f : found->second.gain;
}

bool NullAudioBackend::Spatial(Voice voice) const {
    auto found = _voices.find(voice);
    return found != _voices.end() && found->second.spatial;
}

glm::vec3 NullAudioBackend::Position(Voice voice) const {
    auto found = _voices.find(voice);
    return found == _voices.end() ? glm::vec3(0.0f) : found->second.position;
}

} // namespace Engine
