#pragma once

#include "engine/core/EngineModule.h"

#include <vector>

namespace Engine {

class ParticleSystem;
class ModuleHost;

// Advances every active particle system of the scene once per frame by the scaled frame time, and
// lists them for drawing (in the order they were created).
class ParticleSystems : public EngineModule {
public:
    // Adds the module to the frame order and publishes it as the particles service.
    static ParticleSystems& Install(ModuleHost& host);

    const std::vector<ParticleSystem*>& Systems() const { return _systems; }

    // Systems join when created and leave when removed.
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);

    void LateFrame(float dt) override;

private:
    std::vector<ParticleSystem*> _systems;
};

} // namespace Engine
