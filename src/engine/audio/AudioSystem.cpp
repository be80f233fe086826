/*
 * Chooses a sound output and keeps the state laid over it: volumes, mute, pause, and voices that
 * outlive their source. Sources and one-shots go through Start, which places the voice, notes its
 * category volume, plays it and tells the watchers; Release then frees the voice or leaves it to
 * ring. LateFrame finishes each frame by playing the queued sources, passing on pause changes and
 * freeing voices that have ended. Install needs the host's time and asset services in place
 * beforehand.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/detail/NullAudioBackend.h"
#include "engine/audio/detail/OpenAlBackend.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

namespace {

// Mixed into the run's seed so the variant stream differs from the game's own.
constexpr uint32_t VariantSeedSalt = 0x5EED50u;

} // namespace

AudioSystem& AudioSystem::Install(ModuleHost& host) {
    const Time& time = *host.GetServices().time;
    std::unique_ptr<AudioBackend> backend;
    if (!host.Settings().headless) {
        backend = OpenAlBackend::Open();
        if (!backend)
            Log::Info("audio: no sound device opened, sounds are timed but silent");
    }
    // Nothing is heard from the null backend, which times each sound by its length alone.
    const SoundContent content = backend ? SoundContent::Samples : SoundContent::LengthOnly;
    if (!backend)
        backend = std::make_unique<NullAudioBackend>(time);

    auto& audio = static_cast<AudioSystem&>(
        host.AddModule(std::make_unique<AudioSystem>(std::move(backend), time, host.Settings().seed)));
    host.GetServices().audio = &audio;
    RegisterAudioLoaders(*host.GetServices().assets, content);
    return audio;
}

// Keeps a reference to `time`, which must outlive the system. Equal seeds give equal variant
// streams.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const Time& time, uint32_t seed)
    : _backend(std::move(backend)), _time(time), _variants(seed ^ VariantSeedSalt) {}

void AudioSystem::Start(AudioBackend::Voice voice, const SoundRequest& request) {
    if (!voice || !request.clip)
        return;
    _backend->Place(voice, request.spatial, request.position, request.nearDistance);
    const float volume = std::clamp(request.volume, 0.0f, 1.0f);
    // A voice can be started again under another category, so its old entry goes first; otherwise
    // the old switch would still change its gain.
    _ambience.erase(voice);
    _music.erase(voice);
    if (request.ambience)
        _ambience[voice] = volume;
    else if (request.music)
        _music[voice] = volume;
    // The maps keep the volume asked for even when the sound starts silent: ambience at 0.8 while
    // switched off plays at 0, and SetAmbienceOn(true) later raises it to 0.8. A request marked as
    // both counts as ambience alone.
    const bool silenced =
        (request.ambience && !_ambienceOn) || (request.music && !request.ambience && !_musicOn);
    _backend->Play(voice, request.clip, request.loop, silenced ? 0.0f : volume);
    if (_watchers.empty())
        return;
    const SoundStart start{request.clip, request.spatial, request.position, _time.Frame()};
    // Copied: a watcher may remove itself.
    const auto watchers = _watchers;
    for (const auto& [id, watcher] : watchers)
        watcher(start);
}

void AudioSystem::Release(AudioBackend::Voice voice, bool ringOut) {
    if (!voice)
        return;
    _ambience.erase(voice);
    _music.erase(voice);
    // A voice that has already finished is freed at once; only one still sounding waits for
    // LateFrame.
    if (ringOut && _backend->IsPlaying(voice))
        _ringing.push_back(voice);
    else
        _backend->ReleaseVoice(voice);
}

void AudioSystem::PlayOneShot(const SoundRequest& request) {
    if (!request.clip)
        return;
    SoundRequest oneShot = request;
    // A looping voice would not end by itself, so it would stay in the ringing list until the
    // scene unloads.
    oneShot.loop = false;
    const AudioBackend::Voice voice = _backend->CreateVoice();
    if (!voice)
        return;
    // Start has to come before Release, which would free a voice that is not yet playing.
    Start(voice, oneShot);
    Release(voice, true);
}

void AudioSystem::PlayAtFrameEnd(AudioSource& source) {
    _awaking.emplace_back(&source);
}

std::shared_ptr<AudioClip> AudioSystem::PickVariant(const std::vector<std::shared_ptr<AudioClip>>& variants) {
    if (variants.empty())
        return nullptr;
    return variants[static_cast<size_t>(_variants.RangeInt(0, static_cast<int>(variants.size())))];
}

void AudioSystem::SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
    _backend->SetListener(position, forward, up);
}

void AudioSystem::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyMasterGain();
}

void AudioSystem::SetMuted(bool muted) {
    _muted = muted;
    ApplyMasterGain();
}

void AudioSystem::SetAmbienceOn(bool on) {
    _ambienceOn = on;
    for (const auto& [voice, volume] : _ambience)
        _backend->SetGain(voice, on ? volume : 0.0f);
}

void AudioSystem::SetMusicOn(bool on) {
    _musicOn = on;
    for (const auto& [voice, volume] : _music)
        _backend->SetGain(voice, on ? volume : 0.0f);
}

void AudioSystem::ApplyMasterGain() {
    // Muting leaves _volume alone: 0.6 goes out as 0 while muted and as 0.6 again afterwards.
    _backend->SetMasterGain(_muted ? 0.0f : _volume);
}

int AudioSystem::AddWatcher(Watcher watcher) {
    const int id = _nextWatcher++;
    _watchers[id] = std::move(watcher);
    return id;
}

void AudioSystem::RemoveWatcher(int id) {
    _watchers.erase(id);
}

void AudioSystem::SetAppSuspended(bool suspended) {
    _appSuspended = suspended;
    ApplyPause();
}

void AudioSystem::LateFrame(float) {
    // Swapped out first: playing may wake more sources.
    std::vector<Ref<AudioSource>> awaking;
    awaking.swap(_awaking);
    // A source that has gone or been switched off since it was queued is skipped.
    for (const Ref<AudioSource>& woken : awaking)
        if (AudioSource* source = woken.Get(); source && source->ActiveInScene())
            source->Play();
    ApplyPause();
    std::erase_if(_ringing, [this](AudioBackend::Voice voice) {
        if (_backend->IsPlaying(voice))
            return false;
        _backend->ReleaseVoice(voice);
        return true;
    });
}

void AudioSystem::ApplyPause() {
    // Either reason holds the sound, so coming back to the app while the game is paused changes
    // nothing. The backend hears only of changes.
    const bool paused = _appSuspended || _time.Paused();
    if (paused != _paused) {
        _paused = paused;
        _backend->SetPaused(_paused);
    }
}

void AudioSystem::SceneUnloading() {
    // What still rang from before is cut off; a sound of the very frame that loads the new scene (the
    // click of the button that asked for it) rings on into it.
    for (const AudioBackend::Voice voice : _ringing)
        _backend->ReleaseVoice(voice);
    _ringing.clear();
    _awaking.clear();
}

} // namespace Engine
