#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Engine {

// Plays one clip on a voice of its own. With playOnAwake it starts when it becomes active; loop and
// volume are taken when it starts. Its voice is freed when the behaviour goes.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1.0f;

    // Plays the clip from its start; with no clip nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const;

    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineRemoved() override;

private:
    AudioBackend* Backend() const;

    AudioBackend::Voice _voice = 0;
};

} // namespace Engine
