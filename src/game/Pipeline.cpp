/*
 * Fixes the order in which the game's rules run within a frame. EcsStartup::BuildPipeline calls
 * AddGameSystems, then AddEventClears, and only afterwards hands over the shared objects and
 * initialises the systems. Systems pass work along as event components in one World, so a system
 * sees an event in the same frame only if it stands after the one that raised it.
 */
#include "game/Pipeline.h"

#include "bonus/ActivateBonusSystem.h"
#include "bonus/RemoveBonusSystem.h"
#include "combat/BulletHitExplosivesSystem.h"
#include "combat/BulletHitPropSystem.h"
#include "combat/DetonateExplosivesSystem.h"
#include "combat/ExplosionSystem.h"
#include "combat/ShootingSystem.h"
#include "core/Events.h"
#include "core/PropKinds.h"
#include "ecs/SystemPipeline.h"
#include "enemies/BulletHitEnemySystem.h"
#include "enemies/EnemyGetUpSystem.h"
#include "enemies/EnemyKillSystem.h"
#include "enemies/EnemyMoveSystem.h"
#include "enemies/EnemyShootingSystem.h"
#include "enemies/HostageRescueSystem.h"
#include "enemies/MeleeEnemyAttackSystem.h"
#include "enemies/PlayerDamageSystem.h"
#include "enemies/UpdateDamageSystem.h"
#include "enemies/UpdateEnemiesSystem.h"
#include "fx/SpawnVfxSystem.h"
#include "fx/VfxCleanupSystem.h"
#include "level/InitLevelSystem.h"
#include "level/LevelProgressSystem.h"
#include "level/PlayerInputSystem.h"
#include "level/ProcessInputSystem.h"
#include "level/SpawnPlayerSystem.h"
#include "ui/FeedbackSystem.h"

#include <string>

namespace Prairie {

void AddGameSystems(Ecs::SystemPipeline& pipeline) {
    // Has an Init and no Run, as does InitLevelSystem after it, so both do their work once, when
    // BuildPipeline initialises the systems, before the first frame's rules.
    pipeline.AddSystem<SpawnPlayerSystem>();
    pipeline.AddSystem<InitLevelSystem>();
    pipeline.AddSystem<PlayerInputSystem>();
    pipeline.AddSystem<ProcessInputSystem>();
    pipeline.AddSystem<ShootingSystem>();
    pipeline.AddSystem<BulletHitEnemySystem>();
    pipeline.AddSystem<BulletHitExplosivesSystem>();
    pipeline.AddSystem<DetonateExplosivesSystem>();
    pipeline.AddSystem<ExplosionSystem>();
    // Adds one system per prop kind, named "BulletHit", the kind's table name, then "System"; the
    // explicit name tells the instances of the one template apart.
    ForEachPropKind([&]<size_t Kind>() {
        pipeline.AddNamedSystem<BulletHitPropSystem<Kind>>("BulletHit" + std::string(PropKinds[Kind].name) +
                                                           "System");
    });
    pipeline.AddSystem<ActivateBonusSystem>();
    pipeline.AddSystem<EnemyKillSystem>();
    pipeline.AddSystem<EnemyGetUpSystem>();
    pipeline.AddSystem<UpdateDamageSystem>();
    pipeline.AddSystem<EnemyMoveSystem>();
    pipeline.AddSystem<MeleeEnemyAttackSystem>();
    pipeline.AddSystem<UpdateEnemiesSystem>();
    pipeline.AddSystem<LevelProgressSystem>();
    pipeline.AddSystem<HostageRescueSystem>();
    pipeline.AddSystem<EnemyShootingSystem>();
    pipeline.AddSystem<PlayerDamageSystem>();
    pipeline.AddSystem<RemoveBonusSystem>();
    pipeline.AddSystem<FeedbackSystem>();
    // Stands after the gameplay systems so that effects they request appear in the same frame; a
    // system added below it would have its requests missed that frame.
    pipeline.AddSystem<SpawnVfxSystem>();
    pipeline.AddSystem<VfxCleanupSystem>();
}

void AddEventClears(Ecs::SystemPipeline& pipeline) {
    // Clearing at the end rather than the start keeps events made between runs: the three
    // InputEvents from EcsStartup::TutorialShoot exist before the pipeline first runs and must
    // survive until the systems have seen them.
    pipeline.AddEventClear<InputEvent>();
    pipeline.AddEventClear<BulletHitEvent>();
    pipeline.AddEventClear<VfxMarker>();
    pipeline.AddEventClear<Rescue>();
    pipeline.AddEventClear<PlayerDamage>();
    pipeline.AddEventClear<MeleeEnemyAttackEvt>();
    pipeline.AddEventClear<EarnedBonusEvt>();
    pipeline.AddEventClear<EnemyHitEvt>();
    pipeline.AddEventClear<EnemyKilledEvt>();
}

} // namespace Prairie
