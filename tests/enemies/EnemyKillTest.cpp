#include "bonus/RewardedAdBtn.h"
#include "combat/ExplosivesView.h"
#include "core/GameState.h"
#include "core/PlayerView.h"
#include "enemies/EnemyTestSupport.h"
#include "engine/anim/AnimationController.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

using namespace EnemyTesting;
using Engine::SceneObject;
using Testing::GameFixture;

// Without a player nobody turns, walks or moves on, so the hips stay exactly where the test puts them.
TEST(EnemyKill, HipHeightBandFromMinusTenToFiftyIsAlive) {
    struct Case {
        float hipHeight;
        bool dies;
    };
    const Case cases[] = {
        {-10.0f, false}, {50.0f, false}, {-10.01f, true}, {50.01f, true}, {0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hipHeight);
        GameFixture game;
        game.Config().playerViewPrefab = nullptr;
        SceneObject& enemy = game.AddEnemy(game.AddWaypoint({0, 0, 0}), {0, 0, 6});
        game.Start();
        enemy.GetBehaviour<Engine::AnimationController>()->Stop();
        Part(enemy, "Hips").Node().SetLocalPosition({0.0f, 1.0f, 0.0f});
        enemy.Node().SetPosition({0.0f, c.hipHeight - 1.0f, 6.0f});
        game.Step();

        const Prairie::Enemy& record = EnemyOf(game, enemy);
        EXPECT_EQ(record.killed, c.dies);
        EXPECT_EQ(game.State().KillCount(), c.dies ? 1 : 0);
        // Killed standing: the kill lets the ragdoll go, but no Ragdoll component is added.
        EXPECT_EQ(enemy.GetBehaviour<Engine::Ragdoll>()->IsConnected(), !c.dies);
        EXPECT_FALSE(game.World().Has<Prairie::Ragdoll>(EntityOf(enemy)));
    }
}

// The counter runs 1, 2, 3, 0, 1; the button shows thirds and keeps its fill on the kill that resets.
TEST(EnemyKill, KillsChargeTheBonusButtonInACycleOfFour) {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 0});
    std::vector<SceneObject*> enemies;
    for (int i = 0; i < 5; ++i)
        enemies.push_back(&game.AddEnemy(stop, {2.0f * static_cast<float>(i) - 4.0f, 0, 10}, true));
    game.BonusButton()._image = &game.BonusFill();
    game.Start();
    game.Step(2);

    const int counts[] = {1, 2, 3, 0, 1};
    const float fills[] = {1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 1.0f, 1.0f / 3.0f};
    for (int kill = 0; kill < 5; ++kill) {
        SCOPED_TRACE(kill + 1);
        EnemyOf(game, *enemies[static_cast<size_t>(kill)]).health = 0;
        game.Step();
        EXPECT_EQ(game.State().KillCount(), counts[kill]);
        EXPECT_FLOAT_EQ(game.BonusButton().FillLevel(), fills[kill]);
    }
}

// A head hit and a second bullet in the same frame, then more hits on the corpse: one kill, and the
// body lies for good even once it has come to rest.
TEST(EnemyKill, CorpseCountsOnceAndNeverGetsUp) {
    GameFixture game;
    SceneObject& enemy = game.AddEnemy(game.AddWaypoint({0, 0, 0}), {0, 0, 6});
    game.Start();
    game.Step(2);
    SceneObject& head = Part(enemy, "Head");
    SceneObject& spine = Part(enemy, "Spine");
    Hit(game, head, head.Node().Position(), head.Node().Position() - glm::vec3(0, 0, 0.3f));
    Hit(game, spine, spine.Node().Position(), spine.Node().Position() - glm::vec3(0, 0, 0.3f));
    game.Step();
    EXPECT_EQ(EnemyOf(game, enemy).health, -1);
    EXPECT_EQ(game.State().KillCount(), 1);
    game.Step();
    EXPECT_EQ(game.State().KillCount(), 1);

    for (int second = 0; second < 8; ++second) {
        game.Step(60);
        Hit(game, spine, spine.Node().Position(), spine.Node().Position() - glm::vec3(0, 0, 0.3f));
    }
    game.Step(6 * 60);
    EXPECT_EQ(game.State().KillCount(), 1);
    EXPECT_TRUE(game.World().Has<Prairie::Ragdoll>(EntityOf(enemy)));
    EXPECT_FALSE(enemy.GetBehaviour<Engine::Ragdoll>()->IsConnected());
    for (const Engine::Ref<Engine::RigidBody>& bone : EnemyOf(game, enemy).rigidbodies)
        EXPECT_LT(glm::length(bone.Get()->Velocity()), 0.3f);
}

// The per-frame turn towards the player passes over the dead: while the player moves on past it, a
// corpse keeps the facing it fell with and the living enemy of the next stop turns to follow.
TEST(EnemyKill, TheDeadNoLongerTurnToThePlayer) {
    GameFixture game;
    SceneObject& enemy = game.AddEnemy(game.AddWaypoint({0, 0, 0}), {0, 0, 6});
    SceneObject& watcher = game.AddEnemy(game.AddWaypoint({0, 0, 30}), {8, 0, 40});
    game.Start();
    game.Step(2);
    SceneObject& head = Part(enemy, "Head");
    Hit(game, head, head.Node().Position(), head.Node().Position() - glm::vec3(0, 0, 0.3f));
    game.Step();
    ASSERT_TRUE(EnemyOf(game, enemy).killed);
    const glm::quat fell = enemy.Node().Rotation();
    const glm::quat watching = watcher.Node().Rotation();

    game.Step(120);
    ASSERT_GT(game.PlayerView().Node().Position().z, 3.0f);
    EXPECT_EQ(enemy.Node().Rotation(), fell);
    EXPECT_LT(std::abs(glm::dot(watcher.Node().Rotation(), watching)), 0.9999f);
}

// A bandit shot down lies still and its body falls asleep; a shot into it still throws it, and a blast
// beside it still lifts its hips (by 30 of momentum on 15 kg), as they do a body still moving.
TEST(EnemyKill, ASleepingCorpseIsThrownByAShotAndByABlast) {
    for (bool shot : {true, false}) {
        SCOPED_TRACE(shot ? "a shot" : "a blast");
        GameFixture game;
        // The only stop is out of reach: the player stands at the spawn and the bandit waits.
        SceneObject& enemy = game.AddEnemy(game.AddWaypoint({0, 0, 50}, 0.0f, 0.0f), {0, 0, 8});
        SceneObject& explosive = game.AddProp<Prairie::ExplosivesView>({-2, 0.5f, 8});
        game.StartAtLevel(1);
        SceneObject& head = Part(enemy, "Head");
        game.Strike(head, head.Node().Position());
        game.Step(5 * 60);
        ASSERT_TRUE(EnemyOf(game, enemy).killed);
        for (const Engine::Ref<Engine::RigidBody>& bone : EnemyOf(game, enemy).rigidbodies)
            ASSERT_TRUE(bone.Get()->IsAsleep()) << bone.Get()->Object().Name();

        if (!shot) {
            game.Strike(explosive, explosive.Node().Position() + glm::vec3(0, 0.5f, 0));
            game.Step();
            Engine::RigidBody& hips = *enemy.GetBehaviour<Engine::Ragdoll>()->HipBody();
            EXPECT_FALSE(hips.IsAsleep());
            EXPECT_NEAR(hips.Velocity().y, 2.0f, 0.2f);
            continue;
        }
        SceneObject& spine = Part(enemy, "Spine");
        const glm::vec3 lying = spine.Node().Position();
        game.Tap(game.ScreenPointOf(lying));
        float farthest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            game.Step();
            farthest = std::max(farthest, glm::distance(spine.Node().Position(), lying));
        }
        EXPECT_GT(farthest, 0.3f);
    }
}

} // namespace
