#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioSystem;

// Plays one clip on a voice of its own. With playOnAwake it starts when it becomes active (a spatial
// one at the audio step of that frame, from where it then stands); loop and volume are taken when it
// starts. Its voice is freed when the behaviour goes.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    // When not empty, each Play picks one of these at random in place of `clip`.
    std::vector<std::shared_ptr<AudioClip>> variants;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1.0f;
    // Heard from where its object stands when it starts (loudest within nearDistance), not on the
    // listener.
    bool spatial = false;
    float nearDistance = 4.0f;
    // Falls silent while the player has switched ambience off, or music.
    bool ambience = false;
    bool music = false;
    // A one-shot is heard to its end even when its object is switched off or goes before it (an effect
    // whose particles die before its sound does).
    bool ringOut = false;

    // Plays the clip from its start; with no clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // The backend's voice while it has one (0 before the first Play).
    AudioBackend::Voice VoiceId() const { return _voice; }

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineRemoved() override;

private:
    AudioBackend::Voice _voice = 0;
};

} // namespace Engine
