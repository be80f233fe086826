#pragma once

namespace Engine {

class TypeRegistry;

// Registers the ParticleSystem behaviour with the loader.
void RegisterParticleTypes(TypeRegistry& types);

} // namespace Engine
