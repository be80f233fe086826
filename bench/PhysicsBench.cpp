#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"

#include "support/Bullet.h"
#include "support/EngineFixture.h"
#include "support/Humanoid.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr int Enemies = 60;
constexpr int Bullets = 100;
// Steps between putting the bullets back at their start, so they stay in flight over the crowd.
constexpr int BulletFlightSteps = 90;

struct Crowd {
    Testing::EngineFixture fixture;
    std::vector<Testing::Humanoid> enemies;
    std::vector<Engine::RigidBody*> bullets;

    Crowd() {
        Engine::Scene& scene = fixture.Scene();
        Testing::BuildGround(scene, 0.0f, 100.0f);
        for (int i = 0; i < Enemies; ++i)
            enemies.push_back(Testing::BuildHumanoid(scene, {float(i % 10) * 4.0f, 0, float(i / 10) * 4.0f}));
        for (int i = 0; i < Bullets; ++i)
            bullets.push_back(&Testing::BuildBullet(scene, glm::vec3(0.0f)));
        LaunchBullets();
    }

    // Every bullet crosses the crowd just above head height, in a fan.
    void LaunchBullets() {
        for (int i = 0; i < Bullets; ++i) {
            Engine::RigidBody& body = *bullets[i];
            body.Node().SetPosition({float(i % 10) * 4.0f, 2.2f + 0.02f * float(i / 10), -20.0f});
            body.SetVelocity({0.5f * float(i % 7 - 3), 0, 50});
        }
    }

    void KnockDownHalf(float push) {
        for (int i = 0; i < Enemies; i += 2) {
            enemies[i].ragdoll->Disconnect();
            enemies[i].hips->AddImpulse({0, 200, push});
        }
    }
};

void StepCrowd(benchmark::State& state, Crowd& crowd, bool sway) {
    Engine::PhysicsWorld& physics = *crowd.fixture.Services().physics;
    int step = 0;
    for (auto _ : state) {
        // The standing ones sway on the spot, as their animation would move them.
        if (sway) {
            const float offset = 0.05f * std::sin(float(step) * 0.2f);
            for (int i = 1; i < Enemies; i += 2) {
                Engine::SceneNode& root = crowd.enemies[i].root->Node();
                root.SetPosition({float(i % 10) * 4.0f + offset, 0, float(i / 10) * 4.0f});
            }
        }
        physics.FixedStep(Engine::Time::FixedStep);
        if (++step % BulletFlightSteps == 0) {
            state.PauseTiming();
            crowd.LaunchBullets();
            state.ResumeTiming();
        }
    }
    state.counters["bodies"] = double(Enemies * 11 + Bullets);
}

// One physics step: 30 standing characters (kinematic bones moved every step), 30 lying at rest as ragdolls
// and 100 bullets in flight.
void PhysicsStepHalfLying(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    Crowd crowd;
    crowd.KnockDownHalf(0.0f);
    crowd.fixture.Step(6 * 60);
    crowd.LaunchBullets();
    StepCrowd(state, crowd, true);
}
BENCHMARK(PhysicsStepHalfLying)->Unit(benchmark::kMicrosecond);

// The same crowd the moment half of it is thrown down: every ragdoll bone awake and tumbling.
void PhysicsStepHalfFalling(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    Crowd crowd;
    crowd.fixture.Step();
    int step = 0;
    for (auto _ : state) {
        if (step++ % 60 == 0) {
            state.PauseTiming();
            for (int i = 0; i < Enemies; i += 2)
                crowd.enemies[i].ragdoll->Connect();
            crowd.KnockDownHalf(60.0f);
            crowd.LaunchBullets();
            state.ResumeTiming();
        }
        crowd.fixture.Services().physics->FixedStep(Engine::Time::FixedStep);
    }
}
BENCHMARK(PhysicsStepHalfFalling)->Unit(benchmark::kMicrosecond);

} // namespace

// A downward ray over the same crowd between steps, as the renderer casts for blob shadows.
void RaycastOverCrowd(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    Crowd crowd;
    crowd.KnockDownHalf(0.0f);
    crowd.fixture.Step(60);
    Engine::PhysicsWorld& physics = *crowd.fixture.Services().physics;
    int i = 0;
    for (auto _ : state) {
        const glm::vec3 from{float(i % 10) * 4.0f, 3.0f, float((i / 10) % 6) * 4.0f};
        benchmark::DoNotOptimize(physics.RaycastAll(from, {0, -1, 0}, 5.0f));
        ++i;
    }
}
BENCHMARK(RaycastOverCrowd)->Unit(benchmark::kMicrosecond);
