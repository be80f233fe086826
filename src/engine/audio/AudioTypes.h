#pragma once

namespace Engine {

class TypeRegistry;

// Registers the AudioSource behaviour with the loader (clips load through AudioSystem's loader).
void RegisterAudioTypes(TypeRegistry& types);

} // namespace Engine
