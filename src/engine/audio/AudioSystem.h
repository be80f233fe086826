#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Random.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip;
class AudioSource;
class ModuleHost;
class Time;

// A sound as it started: which clip, where, and in which frame. Watchers see every start.
struct SoundStart {
    std::shared_ptr<AudioClip> clip;
    bool spatial = false;
    glm::vec3 position{0.0f};
    int64_t frame = 0;
};

// How one sound is to be played.
struct SoundRequest {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool spatial = false;
    glm::vec3 position{0.0f};
    float nearDistance = 4.0f;
    // Ambience falls silent (and keeps its place) while ambience is switched off, music while music is.
    bool ambience = false;
    bool music = false;
};

// The sound output of a run and its bookkeeping: the sound device through OpenAL, or the null backend
// when the run is headless or no device opens. Holds the sound in step with the game's pause and the
// app's trips to the background, keeps the player's volume, mute and ambience switch, and lets
// one-shots ring out after their source goes.
class AudioSystem : public EngineModule {
public:
    using Watcher = std::function<void(const SoundStart&)>;

    // Picks the backend, adds the module to the frame order, publishes it as the audio service and teaches
    // the asset database to load WAV clips.
    static AudioSystem& Install(ModuleHost& host);

    AudioSystem(std::unique_ptr<AudioBackend> backend, const Time& time, uint32_t seed = 1);

    AudioBackend& Backend() { return *_backend; }
    const AudioBackend& Backend() const { return *_backend; }

    // Starts `request` on `voice` (made by the backend); tells the watchers.
    void Start(AudioBackend::Voice voice, const SoundRequest& request);
    // Frees a voice, or, when it plays a one-shot that may ring out, frees it once it has finished.
    void Release(AudioBackend::Voice voice, bool ringOut);
    // Plays a one-shot that belongs to no source; it goes when it has finished.
    void PlayOneShot(const SoundRequest& request);
    // Plays `source` at this frame's audio step, once whatever made it has put it in its place.
    void PlayAtFrameEnd(AudioSource& source);
    // One of `variants`, picked from a random stream of the sound's own, so that sounds never shift
    // the game's draws; nullptr when there are none.
    std::shared_ptr<AudioClip> PickVariant(const std::vector<std::shared_ptr<AudioClip>>& variants);

    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
    // The player's settings: volume 0 to 1, mute, ambience and music on or off.
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }
    void SetAmbienceOn(bool on);
    bool AmbienceOn() const { return _ambienceOn; }
    void SetMusicOn(bool on);
    bool MusicOn() const { return _musicOn; }

    // Calls `watcher` for every sound started from now on; the number given removes it again.
    int AddWatcher(Watcher watcher);
    void RemoveWatcher(int id);
    // Holds every sound while the app is away, whatever game time does meanwhile.
    void SetAppSuspended(bool suspended);

    void LateFrame(float dt) override;
    void SceneUnloading() override;

private:
    void ApplyMasterGain();
    void ApplyPause();

    std::unique_ptr<AudioBackend> _backend;
    const Time& _time;
    Random _variants;
    bool _paused = false;
    float _volume = 1.0f;
    bool _muted = false;
    bool _ambienceOn = true;
    bool _musicOn = true;
    // Playing ambience and music voices and the volume each asked for.
    std::map<AudioBackend::Voice, float> _ambience;
    std::map<AudioBackend::Voice, float> _music;
    std::vector<Ref<AudioSource>> _awaking;
    // Voices whose source has gone, freed when they finish.
    std::vector<AudioBackend::Voice> _ringing;
    std::map<int, Watcher> _watchers;
    int _nextWatcher = 1;
    bool _appSuspended = false;
};

} // namespace Engine
