/*
 * Plays small levels to check which explosives go off when struck and what the blast does to
 * enemies. A test places its props before the start, reports a hit with Strike, and steps a frame
 * so that the systems turn the hit into an explosion, effects and damage. Struck objects may be
 * destroyed in that step, so tests that ask about them afterwards hold a Ref and not a plain
 * pointer.
 */
#include "combat/ExplosivesView.h"
#include "combat/NewEffects.h"
#include "enemies/EnemyView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::SceneObject;
using Testing::GameFixture;
using Testing::NewEffect;
using namespace Prairie;

// A level whose only stop is out of reach: the body stands at the spawn, and the enemies wait for it.
SceneObject& StandingStop(GameFixture& game) {
    return game.AddWaypoint({0, 0, 50}, 0.0f, 0.0f);
}

Enemy& EnemyOf(GameFixture& game, SceneObject& enemy) {
    return game.World().GetOrAdd<Enemy>(enemy.GetBehaviour<EnemyView>()->Entity());
}

// The hit point handed to Strike: for a prop centred at height 0.5 it lies at height 1.
glm::vec3 Top(const SceneObject& explosive) {
    return explosive.Node().Position() + glm::vec3(0, 0.5f, 0);
}

// Explosions do not chain. Striking A at 0 takes B at 2.5 with it, yet C at 5 stays although it is
// within B's range; striking B in the middle takes all three.
TEST(Explosives, AHitSetsOffEveryExplosiveWithinTheStruckOnesRangeAndNoFurther) {
    struct Case {
        int struck;
        std::vector<int> gone;
    };
    const Case cases[] = {{0, {0, 1}}, {2, {1, 2}}, {1, {0, 1, 2}}};
    for (const Case& c : cases) {
        GameFixture game;
        StandingStop(game);
        // B within A's range and C within B's, C outside A's.
        std::vector<SceneObject*> explosives;
        for (float x : {0.0f, 2.5f, 5.0f})
            explosives.push_back(&game.AddProp<ExplosivesView>({x, 0.5f, 8}));
        game.Start();
        // After the step the plain pointers to exploded props dangle; these references can still
        // be asked whether their object is there.
        std::vector<Engine::Ref<SceneObject>> refs(explosives.begin(), explosives.end());

        game.Strike(*explosives[static_cast<size_t>(c.struck)],
                    Top(*explosives[static_cast<size_t>(c.struck)]));
        // Built before the step, while the props that are about to go can still give their
        // positions.
        std::vector<NewEffect> expected;
        for (int index : c.gone)
            expected.push_back({1, explosives[static_cast<size_t>(index)]->Node().Position()});
        EXPECT_EQ(Testing::StepAndSeeNewEffects(game), expected) << c.struck;
        for (size_t i = 0; i < refs.size(); ++i) {
            const bool gone = std::find(c.gone.begin(), c.gone.end(), static_cast<int>(i)) != c.gone.end();
            EXPECT_EQ(refs[i].IsPresent(), !gone) << c.struck << " " << i;
        }
        // Components go with their objects: striking A leaves 3 - 2 = 1. The explosion records
        // must be gone too, or they would act again in the next frame.
        EXPECT_EQ(game.Count<Explosives>(), 3 - static_cast<int>(c.gone.size()));
        EXPECT_EQ(game.Count<Explosion>(), 0);
    }
}

// Both hits are reported before the step, so one run has to deal with two strikes on the same
// explosive and still make a single effect.
TEST(Explosives, TwoBulletsOnOneExplosiveGiveOneExplosion) {
    GameFixture game;
    StandingStop(game);
    SceneObject& explosive = game.AddProp<ExplosivesView>({0, 0.5f, 8});
    game.Start();
    game.Strike(explosive, Top(explosive));
    game.Strike(explosive, Top(explosive));
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<NewEffect>{{1, {0, 0.5f, 8}}}));
    EXPECT_EQ(game.Count<Explosives>(), 0);
}

// The shell has the view but its collider sits on a child object. That makes it immune both ways:
// a strike on the child sets nothing off, and a neighbour's blast passes it by.
TEST(Explosives, OnlyAColliderOnTheViewsOwnObjectLetsAnExplosiveGoOff) {
    GameFixture game;
    StandingStop(game);
    SceneObject& shell = game.Scene().CreateObject("Shell", &game.Level().Node());
    shell.Node().SetPosition({0, 0.5f, 8});
    shell.AddBehaviour<ExplosivesView>();
    SceneObject& body = game.AddBox("Body", {0, 0.5f, 8}, glm::vec3(1.0f), &shell);
    // Beyond the shell's range, with the shell within its own.
    SceneObject& neighbour = game.AddProp<ExplosivesView>({4, 0.5f, 8});
    // The neighbour stands 4 away, so a range of 5 covers the shell; its survival is then due to
    // the collider and not to the distance.
    neighbour.GetBehaviour<ExplosivesView>()->range = 5.0f;
    game.Start();
    const Engine::Ref<SceneObject> shellRef = &shell;

    game.Strike(body, Top(shell));
    EXPECT_TRUE(Testing::StepAndSeeNewEffects(game).empty());
    EXPECT_TRUE(shellRef.IsPresent());

    game.Strike(neighbour, Top(neighbour));
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<NewEffect>{{1, {4, 0.5f, 8}}}));
    EXPECT_TRUE(shellRef.IsPresent());
    EXPECT_EQ(game.Count<Explosives>(), 1);
}

// An explosive that is inactive at the start gets no Explosives component, and switching it on
// later does not add one. The count of 1 is the early one alone; once that explodes the count is 0
// while the late object still stands.
TEST(Explosives, AnExplosiveSwitchedOnAfterTheLevelStartedTakesNoPart) {
    GameFixture game;
    StandingStop(game);
    SceneObject& late = game.AddProp<ExplosivesView>({0, 0.5f, 8});
    late.SetActive(false);
    SceneObject& early = game.AddProp<ExplosivesView>({2, 0.5f, 8});
    game.Start();
    late.SetActive(true);
    game.Step();
    const Engine::Ref<SceneObject> lateRef = &late;

    game.Strike(late, Top(late)); // the early one lies within its range
    EXPECT_TRUE(Testing::StepAndSeeNewEffects(game).empty());
    EXPECT_TRUE(lateRef.IsPresent());
    EXPECT_EQ(game.Count<Explosives>(), 1);

    game.Strike(early, Top(early)); // and the late one within the early one's
    EXPECT_EQ(Testing::StepAndSeeNewEffects(game), (std::vector<NewEffect>{{1, {2, 0.5f, 8}}}));
    EXPECT_TRUE(lateRef.IsPresent());
    EXPECT_EQ(game.Count<Explosives>(), 0);
}

// The push adds up but the damage does not go below zero: one blast gives 30 / 15 = 2 upwards, two
// give 4, and health ends at 0 in both cases. The row without strikes is the control.
TEST(Explosives, EachExplosionReachingAnEnemysOwnColliderKillsItAndThrowsItsHipsUp) {
    struct Case {
        std::vector<int> struck;
        int health;
        float rise; // hip speed gained upwards: 30 per explosion on a 15 kg hip
    };
    const Case cases[] = {{{}, 5, 0.0f}, {{0}, 0, 2.0f}, {{0, 1}, 0, 4.0f}};
    for (const Case& c : cases) {
        GameFixture game;
        SceneObject& enemy = game.AddEnemy(StandingStop(game), {0, 0, 8});
        // Out of each other's range, both reaching the enemy.
        SceneObject* explosives[] = {&game.AddProp<ExplosivesView>({-2, 0.5f, 8}),
                                     &game.AddProp<ExplosivesView>({2, 0.5f, 8})};
        game.Start();
        // Lying still as a ragdoll, the hips answer every push at once.
        enemy.GetBehaviour<Engine::Ragdoll>()->Disconnect();
        // Gives the loose body 120 frames to settle, so that a fall still under way doesn't blur
        // the measured speed.
        game.Step(120);
        Engine::RigidBody& hips = *enemy.GetBehaviour<Engine::Ragdoll>()->HipBody();
        // What speed is left is subtracted below, so the check measures the gain alone.
        const float before = hips.Velocity().y;

        for (int index : c.struck)
            game.Strike(*explosives[index], Top(*explosives[index]));
        game.Step();
        EXPECT_EQ(EnemyOf(game, enemy).health, c.health) << c.struck.size();
        EXPECT_NEAR(hips.Velocity().y - before, c.rise, 0.1f) << c.struck.size();
    }
}

// Here the ragdoll is still connected when the blast comes. Death has to disconnect it in the same
// frame for the hips to take the push of 30 / 15 = 2; the wider tolerance allows for a body that
// was not lying still.
TEST(Explosives, AStandingEnemyCaughtByAnExplosionIsThrownUpAsItDies) {
    GameFixture game;
    SceneObject& enemy = game.AddEnemy(StandingStop(game), {0, 0, 8});
    SceneObject& explosive = game.AddProp<ExplosivesView>({-2, 0.5f, 8});
    game.Start();
    game.Step();
    Engine::Ragdoll& ragdoll = *enemy.GetBehaviour<Engine::Ragdoll>();
    ASSERT_TRUE(ragdoll.IsConnected());

    game.Strike(explosive, Top(explosive));
    game.Step();
    EXPECT_TRUE(EnemyOf(game, enemy).killed);
    EXPECT_FALSE(ragdoll.IsConnected());
    EXPECT_NEAR(ragdoll.HipBody()->Velocity().y, 2.0f, 0.2f);
}

// The limbs stay in the sphere in both runs, so the capsule on the enemy's own object makes the
// difference: health falls from 5 to 0 with it and stays 5 without. It is removed before the
// start.
TEST(Explosives, RagdollLimbsInTheSphereDoNotCountWithoutTheEnemysOwnCollider) {
    for (const bool ownCollider : {true, false}) {
        GameFixture game;
        SceneObject& enemy = game.AddEnemy(StandingStop(game), {0, 0, 8});
        if (!ownCollider)
            enemy.RemoveBehaviour(*enemy.GetBehaviour<Engine::CapsuleCollider>());
        SceneObject& explosive = game.AddProp<ExplosivesView>({-2, 0.5f, 8});
        game.Start();
        game.Strike(explosive, Top(explosive));
        game.Step();
        EXPECT_EQ(EnemyOf(game, enemy).health, ownCollider ? 0 : 5) << ownCollider;
        EXPECT_EQ(EnemyOf(game, enemy).killed, ownCollider) << ownCollider;
    }
}

// Goes the whole way from a tap on the screen to a bullet and its hit, with no Strike call. The
// tap aims at the explosive, 2 to the side of the enemy, so the enemy's death comes from the
// blast.
TEST(Explosives, AShotFiredByATapSetsOffTheExplosiveItStrikes) {
    GameFixture game;
    SceneObject& enemy = game.AddEnemy(StandingStop(game), {2, 0, 10});
    SceneObject& explosive = game.AddProp<ExplosivesView>({0, 1.5f, 10});
    game.StartAtLevel(1);
    const Engine::Ref<SceneObject> explosiveRef = &explosive;

    game.Tap(game.ScreenPointOf({0, 1.5f, 10}));
    // Stops as soon as the explosive is gone; the limit of 30 frames keeps a missed shot from
    // looping forever.
    for (int frame = 0; frame < 30 && explosiveRef.IsPresent(); ++frame)
        game.Step();
    EXPECT_FALSE(explosiveRef.IsPresent());
    EXPECT_TRUE(game.Bullets().empty());
    EXPECT_TRUE(EnemyOf(game, enemy).killed);
}

} // namespace
