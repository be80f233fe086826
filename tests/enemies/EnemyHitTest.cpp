/*
 * Stages bullet contacts on parts of an enemy's body and checks what the following frames make of
 * them: lost health, effects, a mark, a throw, a lock, an interrupted strike or a kill. A test
 * builds its own HitScene, adds enemies, starts it, and calls Hit to set up the bullet and its
 * contact; the Step after that is what handles the contact, so results are read only after it.
 * State is read from two sides: components in the world, where Ragdoll marks a body that is down
 * and Damage one that is locked, and behaviours on the scene object for physics, animation and
 * material. Effects are read by index, so their order is part of what is checked.
 */
#include "core/GameState.h"
#include "enemies/EnemyTestSupport.h"
#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Services.h"
#include "engine/physics/DecalProjector.h"
#include "engine/physics/DecalSystem.h"
#include "engine/physics/Ragdoll.h"
#include "engine/render/BodyRenderer.h"

#include <gtest/gtest.h>

namespace {

using namespace EnemyTesting;
using Engine::SceneObject;
using Testing::GameFixture;

constexpr float Frame = 1.0f / 60.0f;

// Compares axis by axis, so a failure shows which component is off and the tolerance bounds each
// axis, not the distance between the points.
void ExpectVec3Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The player stands at the origin from the first frame, facing +z; enemies stand further along +z.
struct HitScene {
    // Must stay declared above the stop, whose initializer calls into it; members are initialized
    // in order of declaration.
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 0});

    // Ties the enemy to the scene's single stop, the one the player occupies. The tests call it
    // before Start.
    SceneObject& AddEnemy(const glm::vec3& at, bool distant = false, bool tutorial = false) {
        return game.AddEnemy(stop, at, distant, tutorial);
    }
    // Two frames are needed: in the first the player takes up its stop, and from the second its
    // enemies are active.
    void Start() {
        game.Start();
        game.Step(2);
    }
};

TEST(EnemyHit, BodyHitCostsOneHealthAndThrowsTheEnemyDown) {
    HitScene scene;
    SceneObject& walker = scene.AddEnemy({0, 0, 6});
    scene.Start();
    GameFixture& game = scene.game;
    SceneObject& spine = Part(walker, "Spine");
    Engine::RigidBody& spineBody = *spine.GetBehaviour<Engine::RigidBody>();
    Engine::Ragdoll& ragdoll = *walker.GetBehaviour<Engine::Ragdoll>();
    // The probes go in before the hit, so the velocity change of the very frame that handles it is
    // captured as well.
    VelocityProbe& hipsProbe = VelocityProbe::Install(game, *ragdoll.HipBody());
    VelocityProbe& spineProbe = VelocityProbe::Install(game, spineBody);

    // The bullet hangs 0.39 in front of the contact point, far more than the tolerances below, so
    // a mix-up of the two positions would fail: the effect belongs at the bullet, the mark at the
    // contact.
    const glm::vec3 bulletAt{0.0f, 1.3f, 5.5f};
    const glm::vec3 point{0.0f, 1.3f, 5.89f};
    // Keeping a Ref rather than a plain reference lets the test ask afterwards whether the bullet
    // still exists.
    const Engine::Ref<SceneObject> bullet = Hit(game, spine, point, bulletAt).Bullet;
    game.Step();

    const Prairie::Enemy& enemy = EnemyOf(game, walker);
    EXPECT_EQ(enemy.health, 4);
    EXPECT_FALSE(enemy.killed);
    EXPECT_FALSE(bullet.IsPresent());
    const std::vector<GameFixture::Effect> effects = game.Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].type, 9);
    ExpectVec3Near(effects[0].position, bulletAt, 1e-5f);
    const std::vector<Engine::Decal>& decals = game.Services().decals->Decals();
    ASSERT_EQ(decals.size(), 1u);
    ExpectVec3Near(Engine::DecalSystem::WorldPoint(decals[0]), point, 0.02f);
    // Projected from the bullet into the body, the mark lies on the face the bullet struck.
    EXPECT_GT(glm::dot(Engine::DecalSystem::WorldNormal(decals[0]), glm::normalize(bulletAt - point)), 0.9f);

    // Thrown down, and still lying after the get-up test of the same frame: the hips' upward throw
    // already shows in their velocity.
    EXPECT_TRUE(game.World().Has<Prairie::Ragdoll>(EntityOf(walker)));
    // GetOrAdd would create a missing component, so the check for its presence has to come first.
    // The value is still the full 3.0 at the end of the frame of the hit.
    EXPECT_FLOAT_EQ(game.World().GetOrAdd<Prairie::Ragdoll>(EntityOf(walker)).time, 3.0f);
    EXPECT_FALSE(ragdoll.IsConnected());
    // The hips gain about 13.33 straight up and nothing sideways.
    ExpectVec3Near(hipsProbe.ChangeByGame(), {0.0f, 200.0f / 15.0f, 0.0f}, 1e-3f);

    // A tenth of a second later the struck part alone is pushed away from the player, once.
    int pushes = 0;
    // Counts from the end of the frame that handled the hit. With a tolerance of 1.5 frames, the
    // push may come in the fifth, sixth or seventh pass, at 0.083, 0.1 or 0.117 s.
    float elapsed = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        game.Step();
        elapsed += Frame;
        EXPECT_TRUE(game.World().Has<Prairie::Ragdoll>(EntityOf(walker)));
        // Rules out a second throw: after the first frame the game leaves the hips' velocity
        // alone, even in the frame that pushes the spine.
        ExpectVec3Near(hipsProbe.ChangeByGame(), glm::vec3(0.0f), 1e-4f);
        const glm::vec3 change = spineProbe.ChangeByGame();
        if (glm::length(change) < 1e-4f)
            continue;
        ++pushes;
        // 50 / 20 gives 2.5 along +z, which is away from the player at the origin.
        ExpectVec3Near(change, {0.0f, 0.0f, 50.0f / 20.0f}, 1e-3f);
        EXPECT_NEAR(elapsed, 0.1f, 1.5f * Frame);
    }
    // The checks on the push sit behind the continue and would be skipped if it never came, so the
    // count must be tested here.
    EXPECT_EQ(pushes, 1);
}

TEST(EnemyHit, HeadHitKillsInTheSameFrame) {
    HitScene scene;
    SceneObject& walker = scene.AddEnemy({0, 0, 6});
    scene.Start();
    GameFixture& game = scene.game;
    SceneObject& head = Part(walker, "Head");
    // Contact and bullet are 0.3 apart, and the effects below are raised by one unit, so each
    // expected position can match just one source.
    const glm::vec3 point = head.Node().Position() - glm::vec3(0.0f, 0.0f, 0.12f);
    const glm::vec3 bulletAt = point - glm::vec3(0.0f, 0.0f, 0.3f);
    Hit(game, head, point, bulletAt);
    game.Step();

    const Prairie::Enemy& enemy = EnemyOf(game, walker);
    EXPECT_EQ(enemy.health, 0);
    EXPECT_TRUE(enemy.killed);
    EXPECT_TRUE(game.World().Has<Prairie::Ragdoll>(EntityOf(walker)));
    EXPECT_EQ(game.State().KillCount(), 1);
    EXPECT_EQ(walker.GetBehaviour<Engine::BodyRenderer>()->GetMaterial(), game.Config().killedEnemyMaterial);

    const Engine::RigidBody& hips = *walker.GetBehaviour<Engine::Ragdoll>()->HipBody();
    const std::vector<GameFixture::Effect> effects = game.Effects();
    // Three effects in a fixed order: the impact at the bullet, the head hit one unit above the
    // contact point, and the kill one unit above the hips.
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0].type, 9);
    ExpectVec3Near(effects[0].position, bulletAt, 1e-5f);
    EXPECT_EQ(effects[1].type, 10);
    ExpectVec3Near(effects[1].position, point + glm::vec3(0.0f, 1.0f, 0.0f), 1e-5f);
    EXPECT_EQ(effects[2].type, 4);
    ExpectVec3Near(effects[2].position, hips.PhysicsPosition() + glm::vec3(0.0f, 1.0f, 0.0f), 1e-4f);
}

TEST(EnemyHit, HitWhileDownStopsTheBonesPushesHarderAndLocksForASecond) {
    HitScene scene;
    SceneObject& walker = scene.AddEnemy({0, 0, 6});
    scene.Start();
    GameFixture& game = scene.game;
    SceneObject& spine = Part(walker, "Spine");
    Hit(game, spine, spine.Node().Position(), spine.Node().Position() - glm::vec3(0, 0, 0.5f));
    // Ten frames are about 0.167 s, past the delayed push that follows a first hit by 0.1 s, so
    // that push cannot blur the velocities read after the second hit.
    game.Step(10);
    ASSERT_TRUE(game.World().Has<Prairie::Ragdoll>(EntityOf(walker)));

    SceneObject& leg = Part(walker, "UpperLeg.L");
    Hit(game, leg, leg.Node().Position(), leg.Node().Position() - glm::vec3(0, 0, 0.5f));
    game.Step();

    const Prairie::Enemy& enemy = EnemyOf(game, walker);
    EXPECT_EQ(enemy.health, 3);
    ASSERT_TRUE(game.World().Has<Prairie::Damage>(EntityOf(walker)));
    // Set to 1.0 by the hit and counted down once in the same frame.
    EXPECT_NEAR(game.World().GetOrAdd<Prairie::Damage>(EntityOf(walker)).time, 1.0f - Frame, 1e-6f);
    // Every bone but the struck one must be at zero, so motion left from the first fall is wiped.
    // The leg alone moves, at 150 / 10 = 15 along +z, and already in the frame of the hit rather
    // than 0.1 s later.
    for (const Engine::Ref<Engine::RigidBody>& bone : enemy.rigidbodies) {
        const glm::vec3 expected = bone.Get() == leg.GetBehaviour<Engine::RigidBody>()
                                       ? glm::vec3(0.0f, 0.0f, 150.0f / 10.0f)
                                       : glm::vec3(0.0f);
        ExpectVec3Near(bone.Get()->Velocity(), expected, 1e-3f);
    }

    // Held still from here on, the body would get up at once; the lock keeps it down for 1.0 s.
    int framesDown = 0;
    // The cap keeps a body that never gets up from hanging the test; 120 frames would be 2.0 s and
    // fail the check below, which accepts 59 to 61.
    while (game.World().Has<Prairie::Ragdoll>(EntityOf(walker)) && framesDown < 120) {
        for (const Engine::Ref<Engine::RigidBody>& bone : enemy.rigidbodies)
            bone.Get()->SetVelocity(glm::vec3(0.0f));
        game.Step();
        ++framesDown;
    }
    EXPECT_NEAR(framesDown * Frame, 1.0f, 1.5f * Frame);
    EXPECT_FALSE(game.World().Has<Prairie::Damage>(EntityOf(walker)));
    EXPECT_TRUE(walker.GetBehaviour<Engine::Ragdoll>()->IsConnected());
}

TEST(EnemyHit, AFurtherHitOnALockedBodyRestartsItsLock) {
    HitScene scene;
    SceneObject& walker = scene.AddEnemy({0, 0, 6});
    scene.Start();
    GameFixture& game = scene.game;
    SceneObject& spine = Part(walker, "Spine");
    const glm::vec3 bulletOffset{0, 0, -0.5f};
    Hit(game, spine, spine.Node().Position(), spine.Node().Position() + bulletOffset);
    game.Step(10);
    Hit(game, spine, spine.Node().Position(), spine.Node().Position() + bulletOffset);
    // The first of these frames handles the second hit and already counts down, so 30 frames leave
    // 1.0 - 0.5 = 0.5 s on the lock.
    game.Step(30);
    ASSERT_TRUE(game.World().Has<Prairie::Damage>(EntityOf(walker)));
    ASSERT_NEAR(game.World().GetOrAdd<Prairie::Damage>(EntityOf(walker)).time, 1.0f - 30 * Frame, 1e-5f);

    Hit(game, spine, spine.Node().Position(), spine.Node().Position() + bulletOffset);
    game.Step();
    ASSERT_TRUE(game.World().Has<Prairie::Damage>(EntityOf(walker)));
    // A restarted lock reads 1.0 - 1/60, about 0.983. Had the hit been ignored it would be about
    // 0.483, and had the times been added about 1.483.
    EXPECT_NEAR(game.World().GetOrAdd<Prairie::Damage>(EntityOf(walker)).time, 1.0f - Frame, 1e-5f);
}

// A walker's strike is interrupted and its reach forgotten by every hit; a shooter keeps both. Both
// wear the walker's animator and are put into the strike by hand, so an interruption would show.
TEST(EnemyHit, OnlyWalkersAreInterrupted) {
    struct Case {
        bool distant;
        const char* part;
        // Whether both the reached flag and the running strike survive the hit.
        bool kept;
    };
    const Case cases[] = {
        {false, "Hat", false},
        {false, "Spine", false},
        {true, "Hat", true},
        {true, "Spine", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.distant ? "shooter, " : "walker, ") + c.part);
        HitScene scene;
        GameFixture& game = scene.game;
        SceneObject& enemy = scene.AddEnemy({0, 0, 6}, c.distant);
        // A part without a body of its own.
        game.Scene().CreateObject("Hat", &Part(enemy, "Head").Node()).Node().SetLocalPosition({0, 0.15f, 0});
        Engine::AnimationController& animator = *enemy.GetBehaviour<Engine::AnimationController>();
        animator.SetController(
            game.Services().assets->Load<Engine::Animator>("animation/enemy.json").Value());
        scene.Start();
        Prairie::Enemy& record = EnemyOf(game, enemy);
        record.reachedPlayer = true;
        animator.SetTrigger("Attack");
        // Six frames, 0.1 s, let the animator enter the strike but stay well short of the blow at
        // 0.6 s, which would end the run.
        game.Step(6);
        ASSERT_EQ(animator.CurrentStateName(), "Strike");

        SceneObject& part = Part(enemy, c.part);
        Hit(game, part, part.Node().Position(), part.Node().Position() - glm::vec3(0, 0, 0.5f));
        game.Step();
        EXPECT_EQ(record.reachedPlayer, c.kept);
        // The hat hangs from the head, yet hitting it costs one health and does not kill: the
        // head's rule does not pass to its children.
        EXPECT_EQ(record.health, 4);
        // The throw depends on the struck part having a rigid body itself, so the hat leaves
        // walker and shooter standing.
        const bool thrown = part.GetBehaviour<Engine::RigidBody>() != nullptr;
        EXPECT_EQ(game.World().Has<Prairie::Ragdoll>(EntityOf(enemy)), thrown);
        // A thrown body's animation is stopped, so only a standing one shows the interruption.
        if (!thrown) {
            EXPECT_EQ(animator.CurrentStateName() == "Strike", c.kept);
        }
    }
}

TEST(EnemyHit, TutorialEnemyDiesOfOneBodyHit) {
    HitScene scene;
    SceneObject& enemy = scene.AddEnemy({0, 0, 6}, false, true);
    scene.Start();
    GameFixture& game = scene.game;
    // Starting from 1 instead of 5, the ordinary loss of one health is enough to kill, so a leg is
    // struck to keep the head's rule out of it.
    EXPECT_EQ(EnemyOf(game, enemy).health, 1);
    SceneObject& leg = Part(enemy, "UpperLeg.R");
    Hit(game, leg, leg.Node().Position(), leg.Node().Position() - glm::vec3(0, 0, 0.5f));
    game.Step();
    EXPECT_TRUE(EnemyOf(game, enemy).killed);
    EXPECT_EQ(game.State().KillCount(), 1);
}

// Contacts outside the authored data: scenery gets the impact alone; an enemy without a decal
// projector gets no mark, and a contact without points is taken at the bullet.
TEST(EnemyHit, SceneryAndUnauthoredContacts) {
    HitScene scene;
    SceneObject& enemy = scene.AddEnemy({0, 0, 6});
    SceneObject& wall = scene.game.AddBox("Wall", {3, 1, 6}, {1, 2, 1});
    enemy.RemoveBehaviour(*enemy.GetBehaviour<Engine::DecalProjector>());
    scene.Start();
    GameFixture& game = scene.game;

    const Engine::Ref<SceneObject> bullet = Hit(game, wall, {2.5f, 1, 6}, {2.2f, 1, 6}).Bullet;
    game.Step();
    EXPECT_FALSE(bullet.IsPresent());
    ASSERT_EQ(game.Effects().size(), 1u);
    EXPECT_EQ(game.Effects()[0].type, 9);
    // The walker is at full health after the wall was struck, so the contact was not charged to
    // it.
    EXPECT_EQ(EnemyOf(game, enemy).health, 5);

    game.Step(30);
    SceneObject& head = Part(enemy, "Head");
    const glm::vec3 bulletAt = head.Node().Position() - glm::vec3(0, 0, 0.2f);
    // The point passed here is a placeholder at the origin and is cleared before the frame runs.
    // If it were still used, the effect would appear near the origin instead of above the bullet.
    Hit(game, head, {}, bulletAt).Collider.points.clear();
    game.Step();
    EXPECT_TRUE(EnemyOf(game, enemy).killed);
    EXPECT_TRUE(game.Services().decals->Decals().empty());
    const std::vector<GameFixture::Effect> effects = game.Effects();
    ASSERT_GE(effects.size(), 2u);
    // Counted from the end, because earlier effects may still be listed: the kill's effect is last
    // and the head hit's comes just before it.
    EXPECT_EQ(effects[effects.size() - 2].type, 10);
    ExpectVec3Near(effects[effects.size() - 2].position, bulletAt + glm::vec3(0, 1, 0), 1e-5f);
}

} // namespace

namespace {

// An enemy placed outside every stop is never given an entity: a hit on it makes the impact effect and
// removes the bullet, and nothing else.
TEST(EnemyHit, EnemyOutsideEveryStopOnlyTakesTheImpact) {
    HitScene scene;
    GameFixture& game = scene.game;
    // Parented to the level itself instead of a stop, which is what leaves it without an entity.
    SceneObject& stray = game.AddEnemy(game.Level(), {1, 0, 6});
    scene.Start();
    ASSERT_FALSE(EntityOf(stray).IsAlive());

    SceneObject& spine = Part(stray, "Spine");
    const glm::vec3 bulletAt = spine.Node().Position() - glm::vec3(0, 0, 0.4f);
    const Engine::Ref<SceneObject> bullet = Hit(game, spine, spine.Node().Position(), bulletAt).Bullet;
    game.Step();
    EXPECT_FALSE(bullet.IsPresent());
    ASSERT_EQ(game.Effects().size(), 1u);
    EXPECT_EQ(game.Effects()[0].type, 9);
    EXPECT_TRUE(game.Services().decals->Decals().empty());
    // With no entity to ask, the whole world is searched: nobody may have been thrown down.
    EXPECT_EQ(game.Count<Prairie::Ragdoll>(), 0);
}

} // namespace
