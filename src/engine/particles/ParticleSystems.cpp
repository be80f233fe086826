/*
 * Keeps a list of particle systems and advances the active ones each frame. The list holds plain
 * pointers, so a system must be removed before it is destroyed.
 */
#include "engine/particles/ParticleSystems.h"

#include "engine/core/Services.h"
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <memory>

namespace Engine {

ParticleSystems& ParticleSystems::Install(ModuleHost& host) {
    auto& systems = static_cast<ParticleSystems&>(host.AddModule(std::make_unique<ParticleSystems>()));
    host.GetServices().particles = &systems;
    return systems;
}

void ParticleSystems::Add(ParticleSystem& system) {
    // A system listed twice would advance twice per frame.
    if (std::find(_systems.begin(), _systems.end(), &system) == _systems.end())
        _systems.push_back(&system);
}

void ParticleSystems::Remove(ParticleSystem& system) {
    std::erase(_systems, &system);
}

void ParticleSystems::LateFrame(float dt) {
    // Inactive systems keep their place in the list.
    for (size_t i = 0; i < _systems.size(); ++i)
        if (_systems[i]->ActiveInScene())
            _systems[i]->Advance(dt);
}

} // namespace Engine
