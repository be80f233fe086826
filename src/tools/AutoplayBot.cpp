/*
 * Plays the game through taps alone, picking each shot from the scene as it stands. A frame passes
 * first through the shared bot steps; if these leave it free, a bonus button more than 0.9 full is
 * tapped, else a shot is chosen once the interval has run out. Choosing scores living enemies, may
 * put an explosive ahead of them, then walks the sorted list until a target has a clear line and a
 * usable screen point. The time of the next shot is kept between frames.
 */
#include "tools/AutoplayBot.h"

#include "bonus/RewardedAdBtn.h"
#include "combat/ExplosivesView.h"
#include "core/Components.h"
#include "core/PlayerView.h"
#include "ecs/World.h"
#include "enemies/EnemyView.h"
#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "game/EcsStartup.h"
#include "tools/BotSight.h"

#include <algorithm>

namespace Prairie {

namespace {

// How far ahead the bot looks for enemies that it may shoot.
constexpr float SightRange = 60.0f;

} // namespace

void AutoplayBot::BeforeFrame(Engine::Runtime& runtime) {
    EcsStartup* startup = ReadyToAim(runtime);
    if (!startup)
        return;
    Engine::Services& services = runtime.GetServices();
    // The tap stands last in the condition because it acts: it must not happen unless the button
    // is active and full enough. It neither waits for the shot interval nor restarts it, and a
    // button with no point to press lets the frame go on to a shot.
    if (const RewardedAdBtn* bonus = runtime.CurrentScene().FindFirstByType<RewardedAdBtn>();
        bonus && bonus->ActiveInScene() && bonus->FillLevel() > 0.9f && TapControl(runtime, bonus->Object()))
        return;
    if (services.time->Now() < _nextShot)
        return;
    // The interval restarts only when a shot is found; without one the bot looks again on the next
    // free frame.
    if (const std::optional<glm::vec2> shot = ChooseShot(runtime, *startup)) {
        Tap(runtime, *shot);
        _nextShot = services.time->Now() + ShotInterval;
    }
}

std::optional<glm::vec2> AutoplayBot::ChooseShot(Engine::Runtime& runtime, EcsStartup& startup) {
    const std::optional<BotEyes> eyes = LookThroughCamera(runtime, startup);
    if (!eyes)
        return std::nullopt;
    Ecs::World* world = eyes->world;
    const Player& player = *eyes->player;
    const PlayerView* view = player.view.Get();
    const glm::vec3 from = eyes->muzzle;
    Engine::PhysicsWorld& physics = *eyes->physics;

    // Living enemies the bullets can reach, those of the player's stop first, the nearest first.
    struct Target {
        const EnemyView* enemy;
        glm::vec3 aim;
        float score;
    };
    std::vector<Target> targets;
    Ecs::Filter& enemies = world->FilterFor<Enemy>();
    for (int i = 0; i < enemies.Count(); ++i) {
        const Enemy& enemy = enemies.ComponentAt<Enemy>(i);
        // The fallen stay in the list; their heads are not looked for.
        if (enemy.killed)
            continue;
        const EnemyView* enemyView = enemy.view.Get();
        const std::optional<glm::vec3> head = enemyView ? HeadOf(*enemyView) : std::nullopt;
        if (!head)
            continue;
        const float distance = glm::distance(from, *head);
        if (distance > SightRange)
            continue;
        const bool atStop = enemy.waypoint && enemy.waypoint == player.waypoint;
        // Walkers close in; their heads are where they will be when the bullet gets there.
        glm::vec3 aim = *head;
        // At a distance of 25 the aim moves by half the direction vector (25 / 50). `view` needs
        // no check here, since LookThroughCamera gives no eyes without a player view.
        if (!enemyView->distant && atStop && !player.isMoving && !world->Has<Ragdoll>(enemies.EntityAt(i)))
            aim += Engine::Math::Direction(enemyView->Node().Position(), view->Node().Position()) *
                   (distance / 50.0f);
        // The lowest score goes first: an enemy at the stop, 30 away and not distant, gets 30 -
        // 1000 - 5 = -975. With nothing listed beyond 60, the 1000 outweighs any difference in
        // distance.
        targets.push_back(
            {enemyView, aim, distance - (atStop ? 1000.0f : 0.0f) - (enemyView->distant ? 0.0f : 5.0f)});
    }
    if (targets.empty())
        return std::nullopt;

    // An explosive with two or more living enemies in its range goes first.
    for (ExplosivesView* explosive : runtime.CurrentScene().FindByType<ExplosivesView>()) {
        if (!explosive->Entity().IsAlive())
            continue;
        const glm::vec3 center = explosive->Node().Position();
        int caught = 0;
        // Only listed targets count, so an enemy out of sight range or without a head is left out.
        for (const Target& target : targets)
            if (glm::distance(target.enemy->Node().Position(), center) <= explosive->range)
                ++caught;
        if (caught < 2)
            continue;
        const glm::vec3 aim = center + glm::vec3(0.0f, 0.4f, 0.0f);
        const glm::vec3 dir = Engine::Math::Direction(from, aim);
        const Engine::SceneObject* struck = FirstStruck(physics, from, dir, glm::distance(from, aim) + 1.0f);
        // The null enemy marks an explosive, whose line has just been checked, and -1e9 keeps it
        // first through the sort.
        if (struck && struck->GetBehaviourInParents<ExplosivesView>() == explosive)
            targets.insert(targets.begin(), {nullptr, aim, -1e9f});
        break;
    }

    std::sort(targets.begin(), targets.end(),
              [](const Target& a, const Target& b) { return a.score < b.score; });
    for (const Target& target : targets) {
        const glm::vec3 dir = Engine::Math::Direction(from, target.aim);
        if (target.enemy) {
            const Engine::SceneObject* struck =
                FirstStruck(physics, from, dir, glm::distance(from, target.aim) + 0.5f);
            // A breakable prop in the way is shot first; anything else hides the target.
            if (!struck ||
                (struck->GetBehaviourInParents<EnemyView>() != target.enemy && !Breakable(*struck)))
                continue;
        }
        // A target off the screen or under the interface gives way to the next one.
        if (const std::optional<glm::vec2> point = ScreenPointAlong(runtime, *eyes, dir))
            return point;
    }
    return std::nullopt;
}

bool AutoplayBot::TapControl(Engine::Runtime& runtime, const Engine::SceneObject& panel) {
    const std::optional<glm::vec2> point = ControlPoint(panel);
    if (!point)
        return false;
    Tap(runtime, *point);
    return true;
}

} // namespace Prairie
