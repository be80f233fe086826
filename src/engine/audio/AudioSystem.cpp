#include "engine/audio/AudioSystem.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {

AudioSystem& AudioSystem::Install(Runtime& runtime) {
    const Time& time = *runtime.GetServices().time;
    std::unique_ptr<AudioBackend> backend;
    if (!runtime.Settings().headless) {
        backend = OpenAlBackend::Open();
        if (!backend)
            Log::Info("audio: no sound device opened, sounds are timed but silent");
    }
    if (!backend)
        backend = std::make_unique<NullAudioBackend>(time);

    auto& audio =
        static_cast<AudioSystem&>(runtime.AddModule(std::make_unique<AudioSystem>(std::move(backend), time)));
    runtime.GetServices().audio = &audio;
    RegisterAudioLoaders(runtime.Assets());
    return audio;
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, const Time& time)
    : _backend(std::move(backend)), _time(time) {}

void AudioSystem::LateFrame(float) {
    if (_time.Paused() != _paused) {
        _paused = _time.Paused();
        _backend->SetPaused(_paused);
    }
}

} // namespace Engine
