#include "engine/audio/AudioTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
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

void RegisterAudioLoaders(AssetDatabase& assets) {
    assets.RegisterLoader<AudioClip>([](const std::filesystem::path& file, const std::string& path,
                                        AssetDatabase&) { return LoadWavClip(file, path); });
}

} // namespace Engine
