#include "bonus/AdRewarded.h"
#include "bonus/RewardedAdBtn.h"
#include "core/Components.h"
#include "core/Events.h"
#include "core/GameState.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/ui/Image.h"
#include "game/EcsStartup.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace BonusTesting {
namespace {

using Engine::SceneObject;

// A started game whose bonus button is wired to the rewarded advertisement as the layout wires it, on
// the local ad network with no latency and a short advertisement, and a row of shooters to kill. One
// more shooter than the test kills stays alive, so the level never ends under it.
class BonusGame : public Testing::GameFixture {
public:
    explicit BonusGame(int enemies = 0) {
        Network().Settings().latency = 0.0f;
        Network().Settings().rewardCountdown = 0.5f;
        Network().Settings().linger = 0.0f;
        BonusButton()._image = &BonusFill();
        BonusButton()._adRewarded = &Rewarded();
        SceneObject& stop = AddWaypoint({0, 0, 0});
        for (int i = 0; i <= enemies; ++i)
            _enemies.push_back(&AddEnemy(stop, {1.2f * static_cast<float>(i) - 5.0f, 0, 12}, true));
        Start();
        Step();
    }

    Engine::LocalAdNetwork& Network() { return dynamic_cast<Engine::LocalAdNetwork&>(*Services().ads); }
    Prairie::AdRewarded& Rewarded() { return *Scene().FindBehaviour<Prairie::AdRewarded>(true); }
    bool BonusArmsShown() { return PlayerView().bonusArms->Object().ActiveSelf(); }
    bool NormalArmsShown() { return PlayerView().arms->Object().ActiveSelf(); }

    void Kill() {
        SceneObject& enemy = *_enemies.at(static_cast<size_t>(_killed++));
        World().GetOrAdd<Prairie::Enemy>(enemy.GetBehaviour<Prairie::EnemyView>()->Entity()).health = 0;
        Step();
    }
    void Kill(int count) {
        for (int i = 0; i < count; ++i)
            Kill();
    }
    // Presses the button, and if that plays the advertisement, watches it to its end.
    bool PressAndWatch() {
        BonusButton().OnClick();
        if (!Network().IsShowingFullScreen())
            return false;
        for (int frame = 0; frame < 120 && Network().IsShowingFullScreen(); ++frame)
            Step();
        Step();
        return true;
    }
    // Creates the event the reward handler makes, between two runs.
    void Reward() { World().GetOrAdd<Prairie::EarnedBonusEvt>(World().CreateEntity()); }

private:
    std::vector<SceneObject*> _enemies;
    int _killed = 0;
};

TEST(RewardedBonus, APressPlaysTheAdvertisementOnlyOnAFullCharge) {
    struct Case {
        int kills;
        bool plays;
    };
    // The count runs 1, 2, 3, 0, 1 and the fill shows thirds, staying full on the kill that resets it.
    const Case cases[] = {{2, false}, {3, true}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        BonusGame game(c.kills);
        game.Kill(c.kills);
        ASSERT_TRUE(game.Rewarded().IsLoaded());
        game.BonusButton().OnClick();
        EXPECT_EQ(game.Network().IsShowingFullScreen(), c.plays) << c.kills << " kills";
        EXPECT_EQ(game.Rewarded().IsLoaded(), !c.plays) << c.kills << " kills";
    }
}

TEST(RewardedBonus, TheRewardEmptiesTheFillAndTheKillCountDecidesTheNextFullCharge) {
    struct Case {
        int killsBeforeReward, killsToRefill;
    };
    // At count 3 the next kill only resets the count, so four kills are needed; after that kill three.
    const Case cases[] = {{3, 4}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killsBeforeReward);
        BonusGame game(c.killsBeforeReward + c.killsToRefill);
        game.Kill(c.killsBeforeReward);
        ASSERT_TRUE(game.PressAndWatch());
        EXPECT_FLOAT_EQ(game.BonusButton().FillLevel(), 0.0f);
        EXPECT_EQ(game.State().KillCount(), c.killsBeforeReward % 4) << "the reward leaves the count alone";
        EXPECT_TRUE(game.BonusArmsShown());

        game.Kill(c.killsToRefill - 1);
        EXPECT_LT(game.BonusButton().FillLevel(), 0.9f);
        EXPECT_FALSE(game.PressAndWatch());
        game.Kill();
        EXPECT_FLOAT_EQ(game.BonusButton().FillLevel(), 1.0f);
        EXPECT_TRUE(game.PressAndWatch());
    }
}

// The whole road: kills charge the button, the press plays the rewarded advertisement over the game
// with game time standing still, its reward swaps the arms, the next advertisement loads and brings
// the button back, and after the bonus time the normal arms return.
TEST(RewardedBonus, ThreeKillsAPressAndAWatchedAdvertisementGiveTheBonusArms) {
    BonusGame game(3);
    EXPECT_TRUE(game.BonusButton().Object().ActiveSelf()) << "an advertisement is loaded";
    game.Kill(3);
    game.BonusButton().OnClick();
    ASSERT_TRUE(game.Network().IsShowingFullScreen());
    game.Step();
    EXPECT_FALSE(game.BonusButton().Object().ActiveSelf()) << "hidden while the advertisement plays";

    const double gameTime = game.Services().time->Now();
    while (game.Network().IsShowingFullScreen())
        game.Step();
    EXPECT_EQ(game.Services().time->Now(), gameTime);
    EXPECT_FALSE(game.BonusArmsShown()) << "the reward is handed to the main thread first";
    game.Step();
    EXPECT_TRUE(game.BonusArmsShown());
    EXPECT_FALSE(game.NormalArmsShown());
    EXPECT_FLOAT_EQ(game.BonusButton().FillLevel(), 0.0f);
    game.Step();
    EXPECT_TRUE(game.BonusButton().Object().ActiveSelf()) << "the next advertisement is ready";

    game.Step(static_cast<int>(game.Config().bonusTime * 60.0f) + 2);
    EXPECT_TRUE(game.NormalArmsShown());
    EXPECT_FALSE(game.BonusArmsShown());
}

TEST(RewardedBonus, ASecondRewardRestartsTheCountdownInsteadOfAddingToIt) {
    BonusGame game;
    game.Reward();
    game.Step(1, 0.5f);
    const Ecs::Entity player = game.World().FilterFor<Prairie::Player>().EntityAt(0);
    EXPECT_FLOAT_EQ(game.World().GetOrAdd<Prairie::Bonus>(player).time, 4.5f);
    game.Step(4, 0.5f);
    EXPECT_FLOAT_EQ(game.World().GetOrAdd<Prairie::Bonus>(player).time, 2.5f);
    game.Reward();
    game.Reward();
    game.Step(1, 0.5f);
    EXPECT_FLOAT_EQ(game.World().GetOrAdd<Prairie::Bonus>(player).time, 4.5f);
    EXPECT_TRUE(game.BonusArmsShown());
}

TEST(RewardedBonus, BonusTimeFiveInHalfSecondFramesEndsInTheTenthFrame) {
    BonusGame game;
    ASSERT_FLOAT_EQ(game.Config().bonusTime, 5.0f);
    game.Reward();
    for (int frame = 1; frame <= 10; ++frame) {
        game.Step(1, 0.5f);
        EXPECT_EQ(game.BonusArmsShown(), frame < 10) << "frame " << frame;
        EXPECT_EQ(game.NormalArmsShown(), frame == 10) << "frame " << frame;
    }
    game.Step(3, 0.5f);
    EXPECT_TRUE(game.NormalArmsShown()) << "the spent countdown changes nothing more";
}

TEST(RewardedBonus, AnEventWithNoPlayerChangesNothing) {
    BonusGame game;
    Ecs::World& world = game.World();
    const Ecs::Entity player = world.FilterFor<Prairie::Player>().EntityAt(0);
    const Prairie::Player record = world.GetOrAdd<Prairie::Player>(player);
    // An entity goes with its last component.
    world.Remove<Prairie::Player>(player);
    game.Reward();
    game.Step();
    EXPECT_EQ(game.Count<Prairie::EarnedBonusEvt>(), 0) << "cleared at the end of the run";
    EXPECT_EQ(game.Count<Prairie::Bonus>(), 0);
    EXPECT_TRUE(record.view->arms->Object().ActiveSelf());
    EXPECT_FALSE(record.view->bonusArms->Object().ActiveSelf());
}

} // namespace
} // namespace BonusTesting
