#pragma once

namespace Engine {

class TypeRegistry;

// Registers the animation behaviours with the loader.
void RegisterAnimationTypes(TypeRegistry& types);

} // namespace Engine
