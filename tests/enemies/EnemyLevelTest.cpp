#include "core/GameState.h"
#include "core/PlayerView.h"
#include "enemies/EnemyTestSupport.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "ui/GameUI.h"
#include "ui/UIPanel.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace EnemyTesting;
using Engine::SceneObject;
using Testing::GameFixture;

constexpr int Second = 60;

// One stop with a walker coming from nine units away, a shooter further back and a hostage, started as
// on the first level: through the tutorial panel, whose shot goes straight ahead between them.
struct EnemyLevel {
    GameFixture game;
    SceneObject& stop = game.AddWaypoint({0, 0, 0});
    SceneObject* walker = nullptr;
    SceneObject& shooter = game.AddEnemy(stop, {-3, 0, 14}, true);
    SceneObject& hostage = game.AddHostage(stop, {2, 0, 4});

    explicit EnemyLevel(bool withWalker) {
        if (withWalker)
            walker = &game.AddEnemy(stop, {1, 0, 9});
        game.StartTutorial();
        game.Step();
    }

    // A tap whose bullet, leaving the muzzle parallel to the camera ray, passes through `target`.
    void TapAt(const glm::vec3& target) {
        const glm::vec3 muzzle = game.PlayerView().muzzle[0].Get()->Position();
        const glm::vec3 camera = game.Camera().Node().Position();
        game.Tap(game.ScreenPointOf(camera + glm::normalize(target - muzzle)));
    }
    // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
    template <class Done> int StepUntil(Done done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            game.Step();
            ++frames;
        }
        return frames;
    }
    bool Shown(Engine::Ref<Prairie::UI::UIPanel> panel) { return panel.Get()->Object().ActiveSelf(); }
    bool Rescued() {
        const Prairie::HostageView& view = *hostage.GetBehaviour<Prairie::HostageView>();
        return view.emotionSmile.Get()->ActiveSelf() && !view.emotionCry.Get()->ActiveSelf();
    }
};

// A Blink shows as the damage flash entering its Flash state in this frame.
bool FlashStarted(GameFixture& game) {
    const Engine::AnimationController& flash = *game.UI()._damageIndicator.Get();
    return flash.CurrentStateName() == "Flash" && flash.NormalizedTime() < 1.5f / 60.0f / 0.35f;
}

TEST(EnemyLevel, HeadShotsKillBothEnemiesRescueTheHostageAndCompleteTheLevel) {
    EnemyLevel level(true);
    GameFixture& game = level.game;
    for (SceneObject* enemy : {level.walker, &level.shooter}) {
        level.TapAt(Part(*enemy, "Head").Node().Position());
        const int frames = level.StepUntil([&] { return EnemyOf(game, *enemy).killed; }, Second);
        EXPECT_LT(frames, Second);
        EXPECT_EQ(EnemyOf(game, *enemy).health, 0);
        EXPECT_EQ(level.Rescued(), enemy == &level.shooter);
        game.Step(Second / 2);
    }
    EXPECT_TRUE(level.Rescued());
    EXPECT_EQ(level.hostage.GetBehaviour<Engine::AnimationController>()->CurrentStateName(), "Cheer");
    EXPECT_FALSE(game.State().GameStarted());
    EXPECT_EQ(game.State().KillCount(), 2);
    EXPECT_EQ(Prairie::GameState::CurrentLevelSerial(*game.Services().prefs), 1);
    // A second of game time after the end, which the last kill's slow motion stretches.
    level.StepUntil([&] { return level.Shown(game.UI()._completePanel); }, 3 * Second);
    EXPECT_TRUE(level.Shown(game.UI()._completePanel));
    EXPECT_FALSE(level.Shown(game.UI()._failPanel));
}

TEST(EnemyLevel, WithoutTapsTheWalkersBlowFailsTheLevel) {
    EnemyLevel level(true);
    GameFixture& game = level.game;
    const int frames = level.StepUntil([&] { return !game.State().GameStarted(); }, 10 * Second);
    // Seven and a bit units to walk, then 0.6 s into the strike.
    EXPECT_NEAR(static_cast<float>(frames) / Second, std::sqrt(82.0f) - 2.0f + 0.6f, 3.0f / Second);
    EXPECT_TRUE(EnemyOf(game, *level.walker).reachedPlayer);
    EXPECT_FALSE(level.Rescued());
    game.Step(Second * 3 / 2);
    EXPECT_TRUE(level.Shown(game.UI()._failPanel));
}

// Five shots spread over time cost the five points of health, each with a flash; the fifth ends the
// run, the flash comes once more a second later and the fail panel half a second after that.
TEST(EnemyLevel, WithoutTheWalkerTheShootersFiveShotsFailTheLevel) {
    EnemyLevel level(false);
    GameFixture& game = level.game;
    std::vector<int> flashes;
    int gameOverFrame = -1;
    int failPanelFrame = -1;
    for (int frame = 1; frame <= 45 * Second && failPanelFrame < 0; ++frame) {
        game.Step();
        if (FlashStarted(game))
            flashes.push_back(frame);
        if (gameOverFrame < 0 && !game.State().GameStarted())
            gameOverFrame = frame;
        if (level.Shown(game.UI()._failPanel))
            failPanelFrame = frame;
    }
    ASSERT_EQ(flashes.size(), 6u);
    int previous = 0;
    for (size_t shot = 0; shot < 5; ++shot) {
        const float gap = static_cast<float>(flashes[shot] - previous) / Second;
        EXPECT_GE(gap, 4.0f - 1.0f / Second);
        EXPECT_LE(gap, 7.0f + 2.0f / Second);
        previous = flashes[shot];
    }
    EXPECT_EQ(gameOverFrame, flashes[4]);
    EXPECT_EQ(game.Player().health, 0);
    EXPECT_NEAR(flashes[5] - gameOverFrame, Second, 1);
    EXPECT_NEAR(failPanelFrame - gameOverFrame, Second * 3 / 2, 1);
    EXPECT_FALSE(level.Rescued());
}

} // namespace
