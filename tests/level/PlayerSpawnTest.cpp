/*
 * Starts a game from a turned, displaced spawn and checks the state it leaves: where the body
 * stands, how the camera hangs on it, and the first values of the player component. It then steps
 * on to show that the camera follows the moving body.
 */
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "engine/anim/AnimationController.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "support/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

using Testing::GameFixture;
using namespace Prairie;

// A quaternion and its negative describe the same rotation, so the absolute dot product is
// compared with 1.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-6f);
}

TEST(PlayerSpawn, TheBodyStandsAtTheSpawnWithItsTurnAndCarriesTheCamera) {
    GameFixture game;
    game.Config().playerHealth = 7;
    Engine::SceneNode& spawn = *game.LevelData().playerSpawn.Get();
    spawn.SetPosition({3, 0.5f, -2});
    spawn.SetRotation(Engine::Math::FromEuler({0, 30, 0}));
    // Wherever the camera stood before, it ends up at the mount's origin.
    Engine::SceneNode& camera = game.Camera().Node();
    // An odd starting pose shows that attaching the camera clears its old offset and turn instead
    // of keeping them.
    camera.SetPosition({7, 8, 9});
    camera.SetRotation(Engine::Math::FromEuler({10, 20, 30}));
    game.AddWaypoint({3, 0.5f, 20});
    game.Start();

    PlayerView& view = game.PlayerView();
    EXPECT_EQ(view.Node().Position(), spawn.Position());
    ExpectSameRotation(view.Node().Rotation(), spawn.Rotation());
    EXPECT_EQ(camera.Parent(), view.cameraPlace.Get());
    EXPECT_NEAR(glm::length(camera.LocalPosition()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(camera.Position(), view.cameraPlace->Position()), 0.0f, 1e-5f);
    ExpectSameRotation(camera.Rotation(), spawn.Rotation());

    const Player& player = game.Player();
    EXPECT_EQ(game.Count<Player>(), 1);
    EXPECT_EQ(player.health, 7);
    // Index 0 with no waypoint and no movement is the state before the first pipeline run; the
    // steps further down change it.
    EXPECT_EQ(player.currentWaypoint, 0);
    EXPECT_FALSE(player.waypoint.IsPresent());
    EXPECT_FALSE(player.isMoving);

    // The normal arms' first controller; the bonus arms are switched off in the template.
    ASSERT_NE(view.armsAnimator.Get(), nullptr);
    EXPECT_EQ(view.armsAnimator->Object().Name(), "MuzzleGun");
    EXPECT_TRUE(view.bonusArmsAnimators.empty());

    // From now on the camera moves and turns with the body.
    game.Step(30);
    EXPECT_NE(view.Node().Position(), spawn.Position());
    EXPECT_NEAR(glm::distance(camera.Position(), view.cameraPlace->Position()), 0.0f, 1e-5f);
}

} // namespace
