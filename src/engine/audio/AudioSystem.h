#pragma once

#include "engine/app/EngineModule.h"
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace Engine {

class Runtime;
class Time;

// The sound output of a run and its bookkeeping: the sound device through OpenAL, or the null backend
// when the run is headless or no device opens. Holds the sound in step with the game's pause.
class AudioSystem : public EngineModule {
public:
    // Picks the backend, adds the module to the runtime, publishes it as the audio service and teaches
    // the asset database to load WAV clips.
    static AudioSystem& Install(Runtime& runtime);

    AudioSystem(std::unique_ptr<AudioBackend> backend, const Time& time);

    AudioBackend& Backend() { return *_backend; }
    const AudioBackend& Backend() const { return *_backend; }

    void LateFrame(float dt) override;

private:
    std::unique_ptr<AudioBackend> _backend;
    const Time& _time;
    bool _paused = false;
};

} // namespace Engine
