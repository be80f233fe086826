/*
 * Makes the audio classes known to the engine's registries. One function binds AudioSource's name,
 * fields and two methods, and AudioListener's name alone, to a TypeRegistry; the other gives an
 * AssetDatabase the function that turns a file into an AudioClip. The two share no state here.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& types) {
    types.Behaviour<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("variants", &AudioSource::variants)
        .Field("spatial", &AudioSource::spatial)
        .Field("nearDistance", &AudioSource::nearDistance)
        .Field("ambience", &AudioSource::ambience)
        .Field("music", &AudioSource::music)
        .Field("ringOut", &AudioSource::ringOut)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
    types.Behaviour<AudioListener>("AudioListener");
}

void RegisterAudioLoaders(AssetDatabase& assets, SoundContent content) {
    // The lambda holds its own copy of content because the parameter is gone once this call
    // returns.
    assets.RegisterLoader<AudioClip>(
        [content](const std::filesystem::path& file, const std::string& path, AssetDatabase&) {
            return LoadSoundClip(file, path, content);
        });
}

} // namespace Engine
