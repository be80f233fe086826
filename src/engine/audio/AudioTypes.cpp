#include "engine/audio/AudioTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Behaviour<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

} // namespace Engine
