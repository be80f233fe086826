#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneNode.h"

namespace Engine {

void AudioSource::Play() {
    AudioSystem* audio = GetServices().audio;
    if (!audio)
        return;
    const std::shared_ptr<AudioClip> chosen = variants.empty() ? clip : audio->PickVariant(variants);
    if (!chosen) {
        Stop();
        return;
    }
    if (!_voice)
        _voice = audio->Backend().CreateVoice();
    if (!_voice)
        return;
    SoundRequest request;
    request.clip = chosen;
    request.loop = loop;
    request.volume = volume;
    request.spatial = spatial;
    request.position = spatial ? Node().Position() : glm::vec3(0.0f);
    request.nearDistance = nearDistance;
    request.ambience = ambience;
    request.music = music;
    audio->Start(_voice, request);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = GetServices().audio; audio && _voice)
        audio->Backend().Stop(_voice);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* audio = GetServices().audio;
    return audio && _voice && audio->Backend().IsPlaying(_voice);
}

void AudioSource::EngineActivated() {
    if (!playOnAwake)
        return;
    // A placed source is heard from where it stands once the frame's code has put it there (an effect
    // is cloned first and moved into place after).
    AudioSystem* audio = GetServices().audio;
    if (spatial && audio)
        audio->PlayAtFrameEnd(*this);
    else
        Play();
}

void AudioSource::EngineDeactivated() {
    // A one-shot that rings out is heard to its end even as its object is switched off or goes.
    if (!ringOut || loop)
        Stop();
}

void AudioSource::EngineRemoved() {
    if (AudioSystem* audio = GetServices().audio; audio && _voice)
        audio->Release(_voice, ringOut && !loop);
    _voice = 0;
}

} // namespace Engine
