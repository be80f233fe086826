#include "game/Pipeline.h"
#include "ecs/SystemPipeline.h"
#include "ecs/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Pipeline, SystemsStandInTheirOrderWithTheSevenClearsAfterThem) {
    // The order the rules ask for, written out here and not taken from the game's sources.
    const std::vector<std::string> expected = {
        // The two init systems: the player first, then the level's entities.
        "SpawnPlayerSystem", "InitLevelSystem",
        // A tap read here becomes bullets in the same run.
        "PlayerInputSystem", "ProcessInputSystem", "ShootingSystem",
        // Bullet contacts of the last physics step: enemies, explosives, then the nine prop kinds.
        "BulletHitEnemySystem", "BulletHitExplosivesSystem", "DetonateExplosivesSystem", "ExplosionSystem",
        "BulletHitCrateSystem", "BulletHitBarrelSystem", "BulletHitCartWheelSystem", "BulletHitCartSystem",
        "BulletHitCoffinSystem", "BulletHitFenceSystem", "BulletHitMessageBoardSystem",
        "BulletHitRoadSignSystem", "BulletHitCactusSystem", "ActivateBonusSystem", "EnemyKillSystem",
        "EnemyGetUpSystem", "UpdateDamageSystem", "EnemyMoveSystem", "MeleeEnemyAttackSystem",
        "UpdateEnemiesSystem",
        // A rescue set by level progress and a shot made by an enemy are handled in the same run.
        "LevelProgressSystem", "HostageRescueSystem", "EnemyShootingSystem", "PlayerDamageSystem",
        "RemoveBonusSystem", "FeedbackSystem",
        // Every effect asked for above appears in the same run.
        "SpawnVfxSystem", "VfxCleanupSystem",
        // No event outlives its run.
        "clear InputEvent", "clear BulletHitEvent", "clear VfxMarker", "clear Rescue", "clear PlayerDamage",
        "clear MeleeEnemyAttackEvt", "clear EarnedBonusEvt", "clear EnemyHitEvt", "clear EnemyKilledEvt"};

    Ecs::World world;
    Ecs::SystemPipeline pipeline(world);
    Prairie::AddGameSystems(pipeline);
    Prairie::AddEventClears(pipeline);
    EXPECT_EQ(pipeline.StepNames(), expected);
}

} // namespace
