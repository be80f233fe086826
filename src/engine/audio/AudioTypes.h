#pragma once

namespace Engine {

class AssetDatabase;
class TypeRegistry;

// Registers the AudioSource behaviour with the loader.
void RegisterAudioTypes(TypeRegistry& types);
// Teaches an asset database to load AudioClip assets from WAV files (AudioSystem does it for the
// runtime's own database).
void RegisterAudioLoaders(AssetDatabase& assets);

} // namespace Engine
