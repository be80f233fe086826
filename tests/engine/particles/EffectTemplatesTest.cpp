/*
 * Loads the shipped effect templates one after another, clones each into a running scene and steps
 * it until its first particle system reports that it is no longer alive. An effect passes when it
 * starts without help, shows at least one particle and finishes in time. One scene serves the
 * whole list, so each clone is destroyed before the next is made.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The shipped effects, in the order of the game's effect table.
const char* const Effects[] = {
    "effects/muzzle_flash.json",  "effects/explosion.json",    "effects/prop_hit.json",
    "effects/cactus_hit.json",    "effects/enemy_killed.json", "effects/unused_5.json",
    "effects/unused_6.json",      "effects/unused_7.json",     "effects/prop_destroyed.json",
    "effects/bullet_impact.json", "effects/head_hit.json",
};

TEST(EffectTemplates, EachPlaysByItselfShowsParticlesAndDiesOutWellWithinTwoSeconds) {
    Testing::EngineFixture fixture;
    // A second asset database, on the source assets but with the engine's registered types.
    // Declared after the fixture, it is destroyed before the engine whose types it uses.
    Engine::AssetDatabase shipped(PRAIRIE_SOURCE_ASSETS, fixture.GetEngine().Types());
    // Effects carry their sounds.
    Engine::RegisterAudioLoaders(shipped);
    constexpr int FrameLimit = 90; // 1.5 s at 60 frames per second
    for (const char* path : Effects) {
        auto effect = shipped.Load<Engine::Template>(path);
        ASSERT_TRUE(effect) << effect.GetError().ToString();
        auto clone = effect.Value()->Instantiate(fixture.Scene());
        ASSERT_TRUE(clone) << path;
        Engine::SceneObject& root = *clone.Value();
        root.Node().SetPosition({0.0f, 1.0f, 10.0f});

        const auto systems = root.GetBehavioursInChildren<Engine::ParticleSystem>();
        ASSERT_FALSE(systems.empty()) << path;
        for (const Engine::ParticleSystem* system : systems) {
            EXPECT_FALSE(system->looping) << path << ": a looping effect is never removed";
            EXPECT_TRUE(system->IsEmitting()) << path << ": it plays as soon as it is cloned";
        }
        // The effect is judged through its root, as the game's clean-up does.
        const Engine::ParticleSystem& first = *systems.front();
        size_t most = 0;
        int frames = 0;
        // The loop may take one step past the limit. An effect still alive after 90 frames ends
        // with a count of 91 and fails the check below, and one that never ends cannot hang the
        // test.
        while (first.IsAlive() && frames <= FrameLimit) {
            fixture.Step();
            ++frames;
            for (const Engine::ParticleSystem* system : systems)
                most = std::max(most, system->Particles().size());
        }
        EXPECT_LE(frames, FrameLimit) << path;
        EXPECT_GT(most, 0u) << path;
        for (const Engine::ParticleSystem* system : systems)
            EXPECT_FALSE(system->IsAlive()) << path;
        root.Destroy();
        // A frame with the effect destroyed, before the next one is cloned.
        fixture.Step();
    }
}

} // namespace
