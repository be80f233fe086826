#pragma once

#include "engine/app/EngineModule.h"

#include <vector>

namespace Engine {

class ParticleSystem;
class TypeRegistry;

// Advances every active particle system of the scene once per frame by the scaled frame time, and
// lists them for drawing (in the order they were created).
class ParticleSystems : public EngineModule {
public:
    const std::vector<ParticleSystem*>& Systems() const { return _systems; }

    // Systems join when created and leave when removed.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    void LateFrame(float dt) override;

private:
    std::vector<ParticleSystem*> _systems;
};

// Registers ParticleSystem with the loader.
void RegisterParticleTypes(TypeRegistry& types);

} // namespace Engine
