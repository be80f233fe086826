#pragma once

#include "engine/audio/AudioClip.h"

namespace Engine {

class AssetDatabase;
class TypeRegistry;

// Registers the AudioSource behaviour with the loader.
void RegisterAudioTypes(TypeRegistry& types);
// Teaches an asset database to load AudioClip assets from Ogg Vorbis and WAV files (AudioSystem does it
// for the runtime's own database, with their lengths only when no sound is heard).
void RegisterAudioLoaders(AssetDatabase& assets, SoundContent content = SoundContent::Samples);

} // namespace Engine
