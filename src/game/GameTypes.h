#pragma once

namespace Engine {
class TypeRegistry;
class AssetDatabase;
} // namespace Engine

namespace Prairie {

// Registers every behaviour, view and authored-data type of the game with the loader.
void RegisterGameTypes(Engine::TypeRegistry& types);

} // namespace Prairie
