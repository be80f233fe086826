/*
 * Steps a small test game to check how effect requests become scene objects and when those objects
 * go away, then does the same for sounds and their sources. A request is a marker on a new entity;
 * the next step turns it into an effect whose root object the tests inspect. The lifetime tests
 * count frames until the effect or source is gone. The sound tests need no game, only an engine
 * scene with the audio service in it.
 */
#include "core/Components.h"
#include "core/Events.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "fx/AudioService.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Testing::GameFixture;
using namespace Prairie;

// Only places the request: no effect exists until the game is stepped. A zero dir stands for no
// direction, and a null parent leaves the effect to stand at pos.
Ecs::Entity RequestEffect(Ecs::World& world, int type, const glm::vec3& pos,
                          const glm::vec3& dir = glm::vec3(0.0f), Engine::SceneNode* parent = nullptr) {
    const Ecs::Entity entity = world.CreateEntity();
    VfxMarker& marker = world.GetOrAdd<VfxMarker>(entity);
    marker.type = type;
    marker.pos = pos;
    marker.dir = dir;
    marker.parent = parent;
    return entity;
}

// Expects exactly one effect in the world, so a leftover from an earlier request in the same test
// is caught here.
const Vfx& OnlyEffect(GameFixture& game) {
    Ecs::Filter& effects = game.World().FilterFor<Vfx>();
    EXPECT_EQ(effects.Count(), 1);
    return effects.ComponentAt<Vfx>(0);
}

TEST(SpawnVfx, FacesAlongDirOrWorldForward) {
    struct Case {
        glm::vec3 dir, forward;
    };
    // A zero direction falls back to +z. The last case has length 2 and must still give the unit
    // vector (0, 0, -1), so only the direction counts.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 0}}, {{0, 0, -2}, {0, 0, -1}}};
    for (const Case& c : cases) {
        // A new game for each case keeps the count in OnlyEffect at one.
        GameFixture game;
        game.Start();
        RequestEffect(game.World(), 2, {1, 2, 3}, c.dir);
        game.Step();
        const Engine::SceneObject* root = OnlyEffect(game).root.Get();
        ASSERT_NE(root, nullptr);
        const glm::vec3 forward = root->Node().Forward();
        EXPECT_NEAR(glm::distance(forward, c.forward), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(root->Node().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
        // The name shows which prefab was chosen: type 2 gives Effect2.
        EXPECT_EQ(root->Name(), "Effect2");
    }
}

TEST(SpawnVfx, FollowsAPresentParentAndFallsBackToPosWhenItIsGone) {
    GameFixture game;
    game.Start();
    Engine::SceneObject& holder = game.Scene().CreateObject("Holder");
    holder.Node().SetPosition({5, 0, 0});
    // The requested position differs from the holder's on purpose: ending at (5, 0, 0) proves that
    // the parent won over (9, 9, 9).
    RequestEffect(game.World(), 0, {9, 9, 9}, glm::vec3(0.0f), &holder.Node());
    game.Step();
    const Engine::SceneObject* attached = OnlyEffect(game).root.Get();
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->Node().Parent(), &holder.Node());
    EXPECT_NEAR(glm::distance(attached->Node().Position(), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);

    game.Step(60); // the first effect has died out
    // The reference is taken while the node still exists, so that after the holder is destroyed it
    // can stand for a parent that has gone.
    Engine::Ref<Engine::SceneNode> parent = &holder.Node();
    holder.Destroy();
    game.Step();
    ASSERT_FALSE(parent.IsPresent());
    RequestEffect(game.World(), 0, {9, 9, 9}, glm::vec3(0.0f), nullptr);
    Ecs::World& world = game.World();
    // The request is made without a parent and the expired reference is put into the waiting
    // marker afterwards, because RequestEffect takes a raw pointer and the node no longer exists.
    // This must happen before the next step uses the marker.
    VfxMarker& marker = world.GetOrAdd<VfxMarker>(world.FilterFor<VfxMarker>().EntityAt(0));
    marker.parent = parent;
    game.Step();
    const Engine::SceneObject* standing = OnlyEffect(game).root.Get();
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->Node().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(standing->Node().Position(), glm::vec3(9, 9, 9)), 0.0f, 1e-5f);
}

TEST(VfxCleanup, RemovesTheEffectInTheFirstFrameNothingIsAlive) {
    GameFixture game;
    game.Start();
    RequestEffect(game.World(), 9, {0, 1, 0});
    game.Step();
    Engine::Ref<Engine::SceneObject> root = OnlyEffect(game).root;
    // The fixture's effects emit one burst and their particles live 0.2 s.
    int frames = 1;
    while (game.World().FilterFor<Vfx>().Count() > 0 && frames < 120) {
        game.Step();
        ++frames;
    }
    // At 60 frames a second 0.2 s is 12 frames, and the count starts at 1 for the step that made
    // the effect. The two extra frames allow for rounding and for the frame in which the cleanup
    // runs.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 14);
    EXPECT_FALSE(root.IsPresent());
}

TEST(VfxCleanup, AnEffectWithoutParticlesGoesInTheFrameItIsMade) {
    GameFixture game;
    // This template builds a bare object with no particle system, so nothing is alive when the new
    // effect is first checked.
    game.Config().EffectPrefabs[5] = std::make_shared<Engine::Template>(
        [](Engine::Scene& scene) { return scene.CreateDetached("Effect5"); }, "empty");
    game.Start();
    RequestEffect(game.World(), 5, {0, 0, 0});
    game.Step();
    EXPECT_EQ(game.World().FilterFor<Vfx>().Count(), 0);
}

// The audio service plays each sound on a source of its own, removed once its clip has finished.
struct AudioFixture {
    Testing::EngineFixture engine;
    AudioService* service = nullptr;
    AudioFixture() { service = &engine.Scene().CreateObject("AudioService").AddBehaviour<AudioService>(); }
    // Each playing sound is found as a source on or below the service's own object, so this count
    // follows the sounds that have not been removed.
    size_t Sources() const { return service->Object().GetBehavioursInChildren<Engine::AudioSource>().size(); }
};

// With one channel a sample is a frame: 0.5 s gives 22050 zero samples.
std::shared_ptr<Engine::AudioClip> Silence(float seconds) {
    return std::make_shared<Engine::AudioClip>(
        std::vector<int16_t>(static_cast<size_t>(seconds * 44100.0f), 0), 1, 44100);
}

TEST(AudioService, EachSoundHasItsOwnSourceForAboutItsLength) {
    AudioFixture audio;
    audio.service->PlaySound(Silence(0.5f));
    // The six frames between the two sounds set their ends apart: the first is due at about frame
    // 30 and the second at about frame 36. That is why the count below starts at 6 and why ten
    // more steps are enough to see both gone.
    audio.engine.Step(6);
    audio.service->PlaySound(Silence(0.5f));
    EXPECT_EQ(audio.Sources(), 2u);
    int frames = 6;
    while (audio.Sources() == 2 && frames < 120) {
        audio.engine.Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 2);
    audio.engine.Step(10);
    EXPECT_EQ(audio.Sources(), 0u);
}

// A null clip still gets a source at the call, and the first step takes it away, so a missing
// sound leaves nothing behind.
TEST(AudioService, NoClipRemovesTheSourceInTheSameFrame) {
    AudioFixture audio;
    audio.service->PlaySound(nullptr);
    EXPECT_EQ(audio.Sources(), 1u);
    audio.engine.Step();
    EXPECT_EQ(audio.Sources(), 0u);
}

} // namespace
