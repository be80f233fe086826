/*
 * Drives the player through the level's stops, one frame per Run. Each call moves and turns the
 * body a step towards the current stop's point; once it stands there, the call checks the stop's
 * enemies, and when they are dead it marks the hostages for rescue and moves on to the next stop
 * or completes the level. It needs the lists that InitLevelSystem fills and the Player entity that
 * SpawnPlayerSystem creates. The current index, the player's target node and the stop's animations
 * have to change together.
 */
#include "level/LevelProgressSystem.h"

#include "core/Components.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneNode.h"

namespace Prairie {

const int LevelProgressSystem::IsMovingParameterHash = Engine::AnimationController::StringToHash("IsMoving");
const int LevelProgressSystem::AttackTriggerHash = Engine::AnimationController::StringToHash("Attack");

// The time service is dereferenced here, so it has to exist before the system is built.
LevelProgressSystem::LevelProgressSystem(Ecs::Inputs& inputs)
    : _player(inputs.FilterFor<Player>()), _gameState(inputs.Get<GameState>()),
      _levelData(inputs.Get<LevelData>()), _gameConfig(inputs.Get<GameConfig>()), _world(inputs.GetWorld()),
      _time(*inputs.Get<Engine::Services>().time) {}

void LevelProgressSystem::Run() {
    // A level without stops cannot be played; nothing moves.
    if (!_gameState.GameStarted() || _player.Count() == 0 || _levelData.waypoints.empty())
        return;
    Player& p = _player.ComponentAt<Player>(0);
    PlayerView* view = p.view.Get();
    if (!view)
        return;
    const float dt = _time.DeltaTime();

    // Runs when the player has no target yet, which is the case on the first frame of play; later
    // stops are activated at the end of Run.
    if (!p.waypoint) {
        if (Waypoint* first = _levelData.waypoints[static_cast<size_t>(p.currentWaypoint)].Get())
            p.waypoint = &first->Node();
        ActivateWaypoint(p.currentWaypoint);
    }
    Waypoint* w = _levelData.waypoints[static_cast<size_t>(p.currentWaypoint)].Get();
    Engine::SceneNode* point = w ? w->point.Get() : nullptr;
    if (!point)
        return;
    Engine::SceneNode& body = view->Node();

    // The speed changes by at most 5 per second: from 0 to a moveSpeed of 3 takes 0.6 seconds. It
    // is kept between stops, so the player does not start each leg from rest.
    _moveSpeed = Engine::Math::MoveTowards(_moveSpeed, w->moveSpeed, dt * 5.0f);

    // Both tests come before their step, so the frame that reaches the point still counts as
    // moving and arrival is seen on the next one. Position and rotation must both match.
    bool arrived = true;
    if (glm::distance(point->Position(), body.Position()) > 0.0f) {
        body.SetPosition(Engine::Math::MoveTowards(body.Position(), point->Position(), _moveSpeed * dt));
        arrived = false;
    }
    if (Engine::Math::AngleBetween(body.Rotation(), point->Rotation()) > 0.0f) {
        body.SetRotation(
            Engine::Math::RotateTowards(body.Rotation(), point->Rotation(), w->rotateSpeed * dt));
        arrived = false;
    }
    p.isMoving = !arrived;

    if (!arrived)
        return;
    for (const Engine::Ref<EnemyView>& enemyView : w->enemies) {
        // An enemy whose view is gone counts as dead; one that is still alive holds the player
        // here until a later frame.
        const EnemyView* enemy = enemyView.Get();
        if (enemy && !_world.GetOrAdd<Enemy>(enemy->Entity()).killed)
            return;
    }

    for (const Engine::Ref<HostageView>& hostageView : w->hostages)
        if (const HostageView* hostage = hostageView.Get())
            _world.GetOrAdd<Rescue>(hostage->Entity());

    const int waypointCount = static_cast<int>(_levelData.waypoints.size());
    // With 3 stops the index goes 0, 1, 2; at 2 the test 2 < 2 fails and the level is completed.
    if (p.currentWaypoint < waypointCount - 1) {
        ++p.currentWaypoint;
        Waypoint* next = _levelData.waypoints[static_cast<size_t>(p.currentWaypoint)].Get();
        p.waypoint = next ? &next->Node() : nullptr;
        ActivateWaypoint(p.currentWaypoint);
        // Health is refilled on leaving a stop, so damage does not carry over to the next.
        p.health = _gameConfig.playerHealth;
    } else {
        _gameState.CompleteLevel();
    }
}

// Starts the animations of a stop's enemies: those with Shooting get the attack trigger, the rest
// are set moving. Views or animators that are gone are skipped.
void LevelProgressSystem::ActivateWaypoint(int waypoint) {
    const Waypoint* w = _levelData.waypoints[static_cast<size_t>(waypoint)].Get();
    if (!w)
        return;
    for (const Engine::Ref<EnemyView>& enemyView : w->enemies) {
        const EnemyView* view = enemyView.Get();
        if (!view)
            continue;
        const Ecs::Entity entity = view->Entity();
        Engine::AnimationController* animator = _world.GetOrAdd<Enemy>(entity).animator.Get();
        if (!animator)
            continue;
        if (_world.Has<Shooting>(entity))
            animator->SetTrigger(AttackTriggerHash);
        else
            animator->SetBool(IsMovingParameterHash, true);
    }
}

} // namespace Prairie
