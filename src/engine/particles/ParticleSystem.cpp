/*
 * Simulates a particle emitter on the CPU and reads its range, burst and shape settings from JSON.
 * Each step ages the living particles, emits new ones for the time that passed, then rebuilds the
 * world-space list used for drawing. Simulated particles are kept in world or local space
 * depending on simulateInWorld, and only the rebuilt list is always in world space. Emission runs
 * in cycles, with progress through the delay, the cycle and the rate carried from frame to frame.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine {

namespace {
constexpr float WorldGravity = 9.81f;
// Emission due at a whole particle minus this still counts as due.
constexpr float RateTolerance = 1e-4f;
// A cycle within this of its end is at its end (frame times do not add up exactly).
constexpr float TimeTolerance = 1e-5f;
} // namespace

Status FieldCodec<FloatRange>::Read(FloatRange& out, const nlohmann::json& value, LoadContext& context) {
    // A single number becomes a range with equal ends, so 2 reads as [2, 2].
    if (value.is_number()) {
        float single = 0.0f;
        if (Status status = FieldCodec<float>::Read(single, value, context); !status)
            return status;
        out = {single, single};
        return {};
    }
    if (!value.is_array() || value.size() != 2)
        return context.MakeError("expected a number or an array [min, max]");
    // Filled locally and copied at the end, so a bad second element leaves `out` untouched.
    FloatRange range;
    float* ends[] = {&range.min, &range.max};
    for (size_t i = 0; i < 2; ++i) {
        context.PushPointer(std::to_string(i));
        Status status = FieldCodec<float>::Read(*ends[i], value[i], context);
        context.PopPointer();
        if (!status)
            return status;
    }
    out = range;
    return {};
}

Status FieldCodec<ParticleBurst>::Read(ParticleBurst& out, const nlohmann::json& value,
                                       LoadContext& context) {
    if (!value.is_object())
        return context.MakeError("expected a burst {\"time\": seconds, \"count\": particles}");
    ParticleBurst burst;
    for (const auto& [key, member] : value.items()) {
        context.PushPointer(key);
        Status status;
        if (key == "time")
            status = FieldCodec<float>::Read(burst.time, member, context);
        else if (key == "count")
            status = FieldCodec<int>::Read(burst.count, member, context);
        else
            status = context.MakeError("unknown burst field (a burst has \"time\" and \"count\")");
        // Checked before the pointer is popped, so the error is made while the context still
        // points at "count".
        if (status && key == "count" && burst.count < 0)
            status = context.MakeError("a burst cannot emit a negative number of particles");
        context.PopPointer();
        if (!status)
            return status;
    }
    out = burst;
    return {};
}

Status FieldCodec<ParticleShape>::Read(ParticleShape& out, const nlohmann::json& value,
                                       LoadContext& context) {
    if (value == "cone")
        out = ParticleShape::Cone;
    else if (value == "sphere")
        out = ParticleShape::Sphere;
    else
        return context.MakeError("expected \"cone\" or \"sphere\"");
    return {};
}

// The start delay is waited again too, and the rate count restarts with the cycle it belongs to.
void ParticleSystem::Play() {
    _emitting = true;
    _delayWaited = 0.0f;
    _cycleTime = 0.0f;
    _rateEmitted = 0;
}

void ParticleSystem::Stop() {
    _emitting = false;
}

void ParticleSystem::Clear() {
    _emitting = false;
    _simulated.clear();
    _particles.clear();
}

// Asks each system's own state rather than its IsAlive, so the subtree is walked only once.
// Systems already removed do not count.
bool ParticleSystem::IsAlive() const {
    bool alive = false;
    Object().VisitSubtree(false, [&alive](const SceneObject& object) {
        for (const auto& behaviour : object.Behaviours()) {
            const auto* system = dynamic_cast<const ParticleSystem*>(behaviour.get());
            if (system && !system->IsRemoved() && system->HoldsParticlesOrEmits()) {
                alive = true;
                return false;
            }
        }
        return true;
    });
    return alive;
}

// Ageing comes first so that expired particles free room under maxParticles and new ones are first
// shown at age 0. A step of zero length, as from a paused clock, leaves everything as it was.
void ParticleSystem::Advance(float dt) {
    if (dt <= 0.0f)
        return;
    AgeParticles(dt);
    if (_emitting)
        RunEmission(dt);
    RebuildParticles();
}

void ParticleSystem::AgeParticles(float dt) {
    glm::vec3 pull(0.0f, -WorldGravity * gravity, 0.0f);
    // Local particles feel the world's gravity turned into the object's frame.
    if (!simulateInWorld)
        pull = glm::inverse(Node().Rotation()) * pull;
    for (Simulated& particle : _simulated) {
        particle.age += dt;
        // Velocity is updated before position: from rest with gravity 1 and dt 0.1, velocity
        // becomes -0.981 and the particle drops 0.0981 in the same step.
        particle.velocity += pull * dt;
        particle.position += particle.velocity * dt;
    }
    std::erase_if(_simulated, [](const Simulated& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::RunEmission(float dt) {
    // Only the part of the frame after the delay emits: with startDelay 0.5, 0.45 already waited
    // and dt 0.1, 0.05 goes to the delay and 0.05 to emission.
    const float waited = std::min(dt, std::max(startDelay - _delayWaited, 0.0f));
    _delayWaited += waited;
    float toRun = dt - waited;
    if (toRun <= 0.0f)
        return;
    // A frame may finish one cycle and start the next; a cycle of no length runs once per frame.
    do {
        // With duration 1, _cycleTime 0.9 and 0.25 to run, the first pass covers 0.1 and ends the
        // cycle; a looping system spends the other 0.15 in the next one.
        const float remaining = std::max(duration - _cycleTime, 0.0f);
        const bool cycleEnds = toRun + TimeTolerance >= remaining;
        const float span = cycleEnds ? remaining : toRun;
        EmitSpan(_cycleTime, cycleEnds ? std::max(duration, 0.0f) : _cycleTime + span, cycleEnds);
        toRun = std::max(toRun - span, 0.0f);
        if (!cycleEnds) {
            _cycleTime += span;
            break;
        }
        _cycleTime = 0.0f;
        _rateEmitted = 0;
        if (!looping) {
            _emitting = false;
            break;
        }
        // A cycle of no length uses up no time, so without this break the loop would never end.
        if (duration <= 0.0f)
            break;
    } while (toRun > 0.0f);
}

void ParticleSystem::EmitSpan(float from, float to, bool cycleEnds) {
    // Spans include their start but not their end, so a burst on the border of two frames fires
    // once. The last span also takes bursts timed exactly at duration; later ones never fire.
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && (burst.time < to || (cycleEnds && burst.time <= duration)))
            Emit(burst.count);
    // Counting from the cycle's start keeps rounding from losing particles over many frames.
    const int due = static_cast<int>(std::floor(std::max(rateOverTime, 0.0f) * to + RateTolerance));
    // The total due minus what was already emitted: at rate 10, reaching 0.25 s makes 2 due, and
    // reaching 0.3 s makes 3, so one more is emitted.
    const int count = std::clamp(due - _rateEmitted, 0, std::max(maxParticles, 0));
    // Counted before Emit applies the live limit, so particles dropped there are not made up
    // later.
    _rateEmitted += count;
    Emit(count);
}

void ParticleSystem::Emit(int count) {
    // Goes negative when maxParticles was lowered below the living count; the check below then
    // emits nothing.
    count = std::min(count, maxParticles - static_cast<int>(_simulated.size()));
    if (count <= 0)
        return;
    Random& random = *GetServices().random;
    // Lower bound for the cosine of the angle from +z: -1 reaches every direction, while a 25
    // degree cone gives about 0.906.
    const float lowestCos = shape == ParticleShape::Sphere ? -1.0f : std::cos(glm::radians(coneAngle));
    const SceneNode& node = Node();
    const glm::quat rotation = node.Rotation();
    for (int i = 0; i < count; ++i) {
        // Uniform over the cap of the unit sphere around +z (the whole sphere for "sphere").
        const float cosTheta = random.Range(lowestCos, 1.0f);
        const float phi = random.Range(0.0f, glm::two_pi<float>());
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const glm::vec3 direction(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        const float distance = radius * random.Range(0.0f, 1.0f);
        const float speed = random.Range(startSpeed.min, startSpeed.max);
        const float lifetime = random.Range(startLifetime.min, startLifetime.max);
        const float size = random.Range(startSize.min, startSize.max);

        Simulated particle{direction * distance, direction * speed, 0.0f, lifetime, size};
        // World particles take the object's placement once, at birth; local ones get it anew in
        // each RebuildParticles.
        if (simulateInWorld) {
            particle.position = node.TransformPoint(particle.position);
            particle.velocity = rotation * particle.velocity;
        }
        _simulated.push_back(particle);
    }
}

void ParticleSystem::RebuildParticles() {
    _particles.resize(_simulated.size());
    const SceneNode& node = Node();
    const glm::quat rotation = node.Rotation();
    for (size_t i = 0; i < _simulated.size(); ++i) {
        const Simulated& from = _simulated[i];
        Particle& to = _particles[i];
        // A particle with no lifetime counts as fully aged, which avoids dividing by zero. It is
        // listed once with its end size and colour, then removed by the next AgeParticles.
        const float life = from.lifetime > 0.0f ? std::clamp(from.age / from.lifetime, 0.0f, 1.0f) : 1.0f;
        to.position = simulateInWorld ? from.position : node.TransformPoint(from.position);
        to.velocity = simulateInWorld ? from.velocity : rotation * from.velocity;
        to.age = from.age;
        to.lifetime = from.lifetime;
        to.size = from.size * glm::mix(sizeOverLife.x, sizeOverLife.y, life);
        to.color = glm::mix(colorStart, colorEnd, life);
    }
}

void ParticleSystem::EngineCreated() {
    if (ParticleSystems* systems = GetServices().particles)
        systems->Add(*this);
}

void ParticleSystem::EngineActivated() {
    if (playOnAwake)
        Play();
}

// Without this the particles would stay frozen in the list, as inactive systems are not advanced.
void ParticleSystem::EngineDeactivated() {
    Clear();
}

// The service keeps a plain pointer, so it has to be dropped before this object goes away.
void ParticleSystem::EngineRemoved() {
    if (ParticleSystems* systems = GetServices().particles)
        systems->Remove(*this);
}

} // namespace Engine
