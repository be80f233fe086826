#include "core/GameState.h"
#include "enemies/EnemyTestSupport.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"

#include <gtest/gtest.h>

namespace {

using namespace EnemyTesting;
using Engine::SceneObject;
using Testing::GameFixture;

bool Rescued(const SceneObject& hostage) {
    const Prairie::HostageView& view = *hostage.GetBehaviour<Prairie::HostageView>();
    return view.emotionSmile.Get()->ActiveSelf() && !view.emotionCry.Get()->ActiveSelf();
}

// The hostages of a stop are freed in the frame the player stands there with the stop cleared: at a
// stop without enemies, and at one whose enemy died while the player was still on the way. A far
// walker at the next stop keeps the level going.
TEST(HostageRescue, HostagesAreRescuedWhenThePlayerArrivesAtTheClearedStop) {
    for (const bool withEnemy : {false, true}) {
        SCOPED_TRACE(withEnemy ? "enemy killed on the way" : "no enemy");
        GameFixture game;
        SceneObject& stop = game.AddWaypoint({0, 0, 4});
        SceneObject& hostage = game.AddHostage(stop, {1, 0, 6});
        SceneObject* enemy = withEnemy ? &game.AddEnemy(stop, {-1, 0, 8}) : nullptr;
        game.AddEnemy(game.AddWaypoint({0, 0, 40}), {0, 0, 90});
        game.Start();
        game.Step();
        if (enemy)
            EnemyOf(game, *enemy).health = 0;

        int frames = 0;
        while (game.Player().currentWaypoint == 0 && frames < 600) {
            EXPECT_FALSE(Rescued(hostage));
            game.Step();
            ++frames;
        }
        ASSERT_EQ(game.Player().currentWaypoint, 1);
        // Four units with the speed ramp up to five units a second.
        EXPECT_GT(frames, 60);
        EXPECT_TRUE(Rescued(hostage));
        EXPECT_EQ(hostage.GetBehaviour<Engine::AnimationController>()->CurrentStateName(), "Cheer");
        game.Step(60);
        EXPECT_TRUE(Rescued(hostage));
    }
}

} // namespace
