#pragma once

#include "engine/assets/FieldCodec.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// One living particle as the renderer draws it: world space, with its size and colour at its age.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    glm::vec4 color{1.0f};
};

// A value drawn uniformly from [min, max] for each particle. Data files give a number or [min, max].
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// A number of particles emitted at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

// Where new particles head: within a cone around the object's forward axis, or in any direction.
// Data files write "cone" or "sphere".
enum class ParticleShape { Cone, Sphere };

template <> struct FieldCodec<FloatRange> {
    static Status Read(FloatRange& out, const nlohmann::json& value, LoadContext& context);
};
template <> struct FieldCodec<ParticleBurst> {
    static Status Read(ParticleBurst& out, const nlohmann::json& value, LoadContext& context);
};
template <> struct FieldCodec<ParticleShape> {
    static Status Read(ParticleShape& out, const nlohmann::json& value, LoadContext& context);
};

// A CPU particle emitter on its object: it emits for `duration` seconds (again and again when looping),
// each particle flies from the object with gravity and fades from colorStart to colorEnd. It plays by
// itself when it becomes active (playOnAwake); switching it off clears it. Advanced by ParticleSystems.
class ParticleSystem : public Behaviour {
public:
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    // Particles per second while emitting, on top of the bursts.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    FloatRange startLifetime{1.0f, 1.0f};
    FloatRange startSpeed{1.0f, 1.0f};
    FloatRange startSize{0.1f, 0.1f};
    // Size multipliers at birth and at death, linear in between.
    glm::vec2 sizeOverLife{1.0f, 1.0f};
    glm::vec4 colorStart{1.0f};
    glm::vec4 colorEnd{1.0f};
    // Multiplier of the world's gravity (9.81 downwards).
    float gravity = 0.0f;
    ParticleShape shape = ParticleShape::Cone;
    // Half-angle of the cone in degrees.
    float coneAngle = 25.0f;
    // Particles start up to this far from the object's origin, along their direction.
    float radius = 0.0f;
    // True: particles stay where they were emitted. False: they move with the object.
    bool simulateInWorld = true;
    // No more particles live at once than this; emission beyond it is dropped.
    int maxParticles = 500;

    // Starts (or restarts) emission from the beginning of the cycle; living particles stay.
    void Play();
    // Stops emitting; living particles finish their lives.
    void Stop();
    // Stops emitting and removes every particle at once.
    void Clear();
    bool IsEmitting() const { return _emitting; }
    // Emitting or holding living particles, this system or any active one below its object.
    bool IsAlive() const;
    // This system's own living particles, in world space.
    const std::vector<Particle>& Particles() const { return _particles; }

    // One simulation step of `dt` seconds (ParticleSystems calls it in the frame's effects stage).
    void Advance(float dt);

    void EngineCreated() override;
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineRemoved() override;

private:
    // A particle in simulation space: world, or the object's local space when not simulateInWorld.
    struct Simulated {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
    };

    bool HoldsParticlesOrEmits() const { return _emitting || !_simulated.empty(); }
    void AgeParticles(float dt);
    void RunEmission(float dt);
    void EmitSpan(float from, float to, bool cycleEnds);
    void Emit(int count);
    void RebuildParticles();

    std::vector<Simulated> _simulated;
    std::vector<Particle> _particles;
    bool _emitting = false;
    // Seconds of the start delay waited so far, and how far into the current cycle emission has run.
    float _delayWaited = 0.0f;
    float _cycleTime = 0.0f;
    // Particles the rate has emitted in the current cycle.
    int _rateEmitted = 0;
};

} // namespace Engine
