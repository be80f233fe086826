/*
 * Walks the level's object tree once at the start and gives each gameplay view an entity with its
 * components. Stops come first, as enemies, hostages and bonuses are searched for under each stop,
 * while explosives and props are searched for under the whole level. The lists filled here are
 * what LevelProgressSystem later steps through, and it reaches an enemy's or hostage's components
 * through the entity of its view.
 */
#include "level/InitLevelSystem.h"

#include "bonus/BonusView.h"
#include "combat/ExplosivesView.h"
#include "combat/PropViews.h"
#include "core/Components.h"
#include "core/Extensions.h"
#include "core/LevelData.h"
#include "core/PropKinds.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

InitLevelSystem::InitLevelSystem(Ecs::Inputs& inputs)
    : _world(inputs.GetWorld()), _levelData(inputs.Get<LevelData>()),
      _services(inputs.Get<Engine::Services>()) {}

void InitLevelSystem::Init() {
    // Cleared before filling, so that stops already listed are not entered twice. The order in
    // which they are found is the order the player visits them, since LevelProgressSystem uses
    // this list by index.
    _levelData.waypoints.clear();
    for (Waypoint* waypoint : _levelData.Object().GetBehavioursInChildren<Waypoint>())
        _levelData.waypoints.emplace_back(waypoint);
    // Without stops nothing at all is registered, props and explosives included.
    if (_levelData.waypoints.empty())
        return;

    for (const Engine::Ref<Waypoint>& waypointRef : _levelData.waypoints) {
        Waypoint& waypoint = *waypointRef.Get();
        waypoint.enemies.clear();
        for (EnemyView* view : waypoint.Object().GetBehavioursInChildren<EnemyView>()) {
            waypoint.enemies.emplace_back(view);
            const Ecs::Entity entity = _world.CreateEntity();
            Enemy& enemy = _world.GetOrAdd<Enemy>(entity);
            enemy.view = view;
            enemy.ragdoll = view->Object().GetBehaviour<Engine::Ragdoll>();
            // Tutorial enemies start with 1 health, others with 5.
            enemy.health = view->tutorial ? 1 : 5;
            enemy.animator = view->Object().GetBehaviour<Engine::AnimationController>();
            // The nearest Waypoint at or above the enemy. It matches the stop being walked as long
            // as stops are not nested, which CheckLevel enforces.
            if (Waypoint* owner = view->Object().GetBehaviourInParents<Waypoint>())
                enemy.waypoint = &owner->Node();
            for (Engine::RigidBody* body : view->Object().GetBehavioursInChildren<Engine::RigidBody>())
                enemy.rigidbodies.emplace_back(body);
            // Only distant enemies get Shooting. LevelProgressSystem tests for this component to
            // choose between the attack and the moving animation when the stop is activated.
            if (view->distant) {
                Shooting& shooting = _world.GetOrAdd<Shooting>(entity);
                // A random time for each enemy, from 4 to 7, keeps those of one stop from all
                // sharing the same shootTime.
                shooting.shootTime = _services.random->Range(4.0f, 7.0f);
                shooting.muzzle = FindRecursively(view->Node(), "_muzzle");
            }
            // Called last, when the entity already carries its components.
            view->Init(_world, entity);
        }

        waypoint.hostages.clear();
        for (HostageView* view : waypoint.Object().GetBehavioursInChildren<HostageView>()) {
            waypoint.hostages.emplace_back(view);
            const Ecs::Entity entity = _world.CreateEntity();
            _world.GetOrAdd<Hostage>(entity).view = view;
            view->Init(entity);
        }

        for (BonusView* view : waypoint.Object().GetBehavioursInChildren<BonusView>()) {
            const Ecs::Entity entity = _world.CreateEntity();
            _world.GetOrAdd<BonusViewRef>(entity).view = view;
            view->Init(entity);
        }
    }

    for (ExplosivesView* view : _levelData.Object().GetBehavioursInChildren<ExplosivesView>()) {
        const Ecs::Entity entity = _world.CreateEntity();
        _world.GetOrAdd<Explosives>(entity).view = view;
        view->Init(entity);
    }
    // Kind is a compile-time number and PropView<Kind> a separate class for each, so the tree is
    // searched once per kind.
    ForEachPropKind([this]<size_t Kind>() { RegisterProps<Kind>(); });
}

template <size_t Kind> void InitLevelSystem::RegisterProps() {
    for (PropView<Kind>* view : _levelData.Object().GetBehavioursInChildren<PropView<Kind>>()) {
        const Ecs::Entity entity = _world.CreateEntity();
        // The component is added with its default values; nothing else is set on it here.
        _world.GetOrAdd<PropDamage<Kind>>(entity);
        view->Init(entity);
    }
}

} // namespace Prairie
