#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"

namespace Engine {

AudioBackend* AudioSource::Backend() const {
    AudioSystem* audio = GetServices().audio;
    return audio ? &audio->Backend() : nullptr;
}

void AudioSource::Play() {
    AudioBackend* backend = Backend();
    if (!backend)
        return;
    if (!clip) {
        Stop();
        return;
    }
    if (!_voice)
        _voice = backend->CreateVoice();
    if (_voice)
        backend->Play(_voice, clip, loop, volume);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend(); backend && _voice)
        backend->Stop(_voice);
}

bool AudioSource::IsPlaying() const {
    AudioBackend* backend = Backend();
    return backend && _voice && backend->IsPlaying(_voice);
}

void AudioSource::EngineActivated() {
    if (playOnAwake)
        Play();
}

void AudioSource::EngineDeactivated() {
    Stop();
}

void AudioSource::EngineRemoved() {
    if (AudioBackend* backend = Backend(); backend && _voice)
        backend->ReleaseVoice(_voice);
    _voice = 0;
}

} // namespace Engine
