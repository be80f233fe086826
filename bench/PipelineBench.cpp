// One full run of the game's pipeline over a world shaped like a busy level: 60 enemies, 40 props and
// ten events a frame, on the real headless engine.
#include "combat/PropViews.h"
#include "core/Events.h"
#include "core/LevelData.h"
#include "ecs/SystemPipeline.h"
#include "ecs/World.h"
#include "engine/assets/Template.h"
#include "engine/scene/Scene.h"
#include "game/EcsStartup.h"
#include "support/game/GameFixture.h"

#include <benchmark/benchmark.h>

namespace {

// A busy level, started and run for one frame.
struct BusyLevel {
    Testing::GameFixture game;
    BusyLevel();
    void RequestEffects(int type);
};

BusyLevel::BusyLevel() {
    Engine::SceneObject& stop = game.AddWaypoint({0, 0, 0});
    Engine::SceneObject& later = game.AddWaypoint({0, 0, 40});
    for (int i = 0; i < 60; ++i)
        game.AddEnemy(
            i < 30 ? stop : later,
            {-15.0f + static_cast<float>(i % 10) * 3.0f, 0.0f, 25.0f + static_cast<float>(i / 10) * 4.0f},
            i % 3 == 0);
    for (int i = 0; i < 40; ++i)
        game.AddProp<Prairie::PropView<Prairie::PropKindNamed("Crate")>>(
            {-20.0f + static_cast<float>(i), 0.5f, 60.0f});
    // Effect 5 is never requested by the game; here it is an effect without particles, gone in the
    // run that makes it, so pipeline-only runs do not pile effects up.
    game.Config().EffectPrefabs[5] = std::make_shared<Engine::Template>(
        [](Engine::Scene& scene) { return scene.CreateDetached("Effect5"); }, "empty");
    game.Start();
    game.Step();
}

// Ten effect requests a frame, as shots, hits and kills make them.
void BusyLevel::RequestEffects(int type) {
    Ecs::World& world = game.World();
    for (int i = 0; i < 10; ++i) {
        const Ecs::Entity entity = world.CreateEntity();
        Prairie::VfxMarker& marker = world.GetOrAdd<Prairie::VfxMarker>(entity);
        marker.type = type;
        marker.pos = {0.0f, 1.0f, static_cast<float>(i)};
    }
}

// The pipeline's run alone (and the end-of-frame removal of what it asked to remove).
void BusyLevelPipelineRun(benchmark::State& state) {
    BusyLevel level;
    Ecs::SystemPipeline& pipeline = *level.game.Startup().Pipeline();
    for (auto _ : state) {
        level.RequestEffects(5);
        pipeline.RunSystems();
        level.game.Scene().ProcessRemovals();
    }
}
BENCHMARK(BusyLevelPipelineRun)->Unit(benchmark::kMicrosecond);

// A whole frame of the engine: physics with 60 ragdolls, animation, the pipeline, effects.
void BusyLevelFrame(benchmark::State& state) {
    BusyLevel level;
    for (auto _ : state) {
        level.RequestEffects(9);
        level.game.Step();
    }
}
BENCHMARK(BusyLevelFrame)->Unit(benchmark::kMicrosecond);

} // namespace
