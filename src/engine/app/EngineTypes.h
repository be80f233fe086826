#pragma once

namespace Engine {

class TypeRegistry;

// Registers every behaviour and data-asset type of the engine with the loader.
void RegisterEngineTypes(TypeRegistry& types);

} // namespace Engine
