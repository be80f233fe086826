/*
 * Describes the particle emitter to the type registry, tying names to its settings and to the
 * methods that can be called by name.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace Engine {

// The strings are the names that data uses, so renaming a C++ member is harmless as long as its
// string stays. Settings with their own JSON form, such as startSpeed, bursts and shape, rely on
// the FieldCodec specialisations declared in ParticleSystem.h.
void RegisterParticleTypes(TypeRegistry& types) {
    types.Behaviour<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Field("colorStart", &ParticleSystem::colorStart)
        .Field("colorEnd", &ParticleSystem::colorEnd)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("shape", &ParticleSystem::shape)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("radius", &ParticleSystem::radius)
        .Field("simulateInWorld", &ParticleSystem::simulateInWorld)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

} // namespace Engine
