#include "tools/AutoplayBot.h"

#include "bonus/RewardedAdBtn.h"
#include "combat/BulletView.h"
#include "combat/ExplosivesView.h"
#include "core/Components.h"
#include "core/EcsStartup.h"
#include "core/EntityView.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "ecs/World.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "ui/GameUI.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"

#include <limits>

namespace Prairie {

namespace {

// How far ahead the bot looks for enemies that it may shoot.
constexpr float SightRange = 60.0f;

// The middle of the enemy's head: its collider's centre, else its node.
std::optional<glm::vec3> HeadOf(const EnemyView& enemy) {
    std::optional<glm::vec3> head;
    enemy.Object().VisitSubtree(false, [&](const Engine::SceneObject& object) {
        if (object.Name().find("Head") == std::string::npos)
            return true;
        const Engine::Collider* collider = object.GetBehaviour<Engine::Collider>();
        head = collider ? collider->WorldCenter() : object.Node().Position();
        return false;
    });
    return head;
}

// The first scene object a bullet along this line would touch, ignoring bullets in flight.
const Engine::SceneObject* FirstStruck(Engine::PhysicsWorld& physics, const glm::vec3& from,
                                       const glm::vec3& dir, float distance) {
    for (const Engine::RaycastHit& hit : physics.RaycastAll(from, dir, distance)) {
        const Engine::SceneObject& object = hit.collider->Object();
        if (object.GetBehaviourInParents<BulletView>())
            continue;
        if (hit.collider->layer == Engine::Layer::Player || hit.collider->layer == Engine::Layer::Sensor)
            continue;
        return &object;
    }
    return nullptr;
}

// Scenery that bullets break or set off: a person shoots it out of the way.
bool Breakable(const Engine::SceneObject& object) {
    const EntityView* view = object.GetBehaviourInParents<EntityView>();
    return view && !object.GetBehaviourInParents<EnemyView>() && !object.GetBehaviourInParents<HostageView>();
}

} // namespace

void AutoplayBot::BeforeFrame(Engine::Runtime& runtime) {
    Engine::Services& services = runtime.GetServices();
    if (_pressed) {
        services.input->QueueRelease();
        _pressed = false;
        return;
    }
    // A full-screen advertisement has the screen; its countdown runs out by itself.
    if (services.time->Paused())
        return;
    EcsStartup* startup = runtime.CurrentScene().FindBehaviour<EcsStartup>();
    const GameUI* ui = startup ? startup->Screens() : nullptr;
    if (!ui)
        return;
    if (ui->tutorialPanel && ui->tutorialPanel->Object().ActiveInScene()) {
        TapControl(runtime, ui->tutorialPanel->Object());
        return;
    }
    if (const Engine::SceneObject* hint = ui->_startHint.Get(); hint && hint->ActiveInScene()) {
        TapControl(runtime, *hint);
        return;
    }
    if (!startup->State() || !startup->State()->GameStarted())
        return;
    if (const RewardedAdBtn* bonus = runtime.CurrentScene().FindBehaviour<RewardedAdBtn>();
        bonus && bonus->ActiveInScene() && bonus->FillLevel() > 0.9f && TapControl(runtime, bonus->Object()))
        return;
    if (services.time->Now() < _nextShot)
        return;
    if (const std::optional<glm::vec2> shot = ChooseShot(runtime, *startup); shot && Tap(runtime, *shot))
        _nextShot = services.time->Now() + ShotInterval;
}

std::optional<glm::vec2> AutoplayBot::ChooseShot(Engine::Runtime& runtime, EcsStartup& startup) {
    Engine::Services& services = runtime.GetServices();
    Ecs::World* world = startup.World();
    SceneData* sceneData = runtime.CurrentScene().FindBehaviour<SceneData>();
    Engine::Camera* camera = sceneData ? sceneData->camera.Get() : nullptr;
    if (!world || !camera || !services.physics)
        return std::nullopt;
    Ecs::Filter& players = world->FilterFor<Player>();
    if (players.Count() == 0)
        return std::nullopt;
    const Player& player = players.ComponentAt<Player>(0);
    const PlayerView* view = player.view.Get();
    if (!view)
        return std::nullopt;
    const Engine::SceneNode* muzzle = nullptr;
    for (const auto& candidate : view->muzzle)
        if (candidate && candidate->Object().ActiveInScene()) {
            muzzle = candidate.Get();
            break;
        }
    if (!muzzle)
        return std::nullopt;
    const glm::vec3 from = muzzle->Position();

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
        const EnemyView* enemyView = enemy.view.Get();
        const std::optional<glm::vec3> head = enemyView ? HeadOf(*enemyView) : std::nullopt;
        if (enemy.killed || !head)
            continue;
        const float distance = glm::distance(from, *head);
        if (distance > SightRange)
            continue;
        const bool atStop = enemy.waypoint && enemy.waypoint == player.waypoint;
        // Walkers close in; their heads are where they will be when the bullet gets there.
        glm::vec3 aim = *head;
        if (!enemyView->distant && atStop && !player.isMoving && !world->Has<Ragdoll>(enemies.EntityAt(i)))
            aim += Engine::Math::Direction(enemyView->Node().Position(), view->Node().Position()) *
                   (distance / 50.0f);
        targets.push_back(
            {enemyView, aim, distance - (atStop ? 1000.0f : 0.0f) - (enemyView->distant ? 0.0f : 5.0f)});
    }
    if (targets.empty())
        return std::nullopt;

    // An explosive with two or more living enemies in its range goes first.
    for (ExplosivesView* explosive : runtime.CurrentScene().FindBehaviours<ExplosivesView>()) {
        if (!explosive->Entity().IsAlive())
            continue;
        const glm::vec3 center = explosive->Node().Position();
        int caught = 0;
        for (const Target& target : targets)
            if (glm::distance(target.enemy->Node().Position(), center) <= explosive->range)
                ++caught;
        if (caught < 2)
            continue;
        const glm::vec3 aim = center + glm::vec3(0.0f, 0.4f, 0.0f);
        const glm::vec3 dir = Engine::Math::Direction(from, aim);
        const Engine::SceneObject* struck =
            FirstStruck(*services.physics, from, dir, glm::distance(from, aim) + 1.0f);
        if (struck && struck->GetBehaviourInParents<ExplosivesView>() == explosive)
            targets.insert(targets.begin(), {nullptr, aim, -1e9f});
        break;
    }

    std::sort(targets.begin(), targets.end(),
              [](const Target& a, const Target& b) { return a.score < b.score; });
    const glm::vec3 cameraPosition = camera->Node().Position();
    const glm::vec2 screen = services.input->ScreenSize();
    for (const Target& target : targets) {
        const glm::vec3 dir = Engine::Math::Direction(from, target.aim);
        if (target.enemy) {
            const Engine::SceneObject* struck =
                FirstStruck(*services.physics, from, dir, glm::distance(from, target.aim) + 0.5f);
            // A breakable prop in the way is shot first; anything else hides the target.
            if (!struck ||
                (struck->GetBehaviourInParents<EnemyView>() != target.enemy && !Breakable(*struck)))
                continue;
        }
        // The camera ray through this point runs parallel to the line from the muzzle to the target.
        const glm::vec3 onScreen = camera->WorldToScreen(cameraPosition + dir * 10.0f);
        if (onScreen.z <= 0.0f || onScreen.x < 0.0f || onScreen.y < 0.0f || onScreen.x >= screen.x ||
            onScreen.y >= screen.y)
            continue;
        const glm::vec2 point(onScreen);
        if (services.ui && services.ui->HitTest(point))
            continue;
        return point;
    }
    return std::nullopt;
}

bool AutoplayBot::Tap(Engine::Runtime& runtime, const glm::vec2& point) {
    Engine::Input& input = *runtime.GetServices().input;
    input.QueueMove(point);
    input.QueuePress(point);
    _pressed = true;
    return true;
}

bool AutoplayBot::TapControl(Engine::Runtime& runtime, const Engine::SceneObject& panel) {
    // The control is the first button in the panel; its centre is pressed.
    const Engine::SceneObject* control = nullptr;
    if (const Engine::Button* button = panel.GetBehaviourInChildren<Engine::Button>())
        control = &button->Object();
    else if (const UI::UIButton* uiButton = panel.GetBehaviourInChildren<UI::UIButton>())
        control = &uiButton->Object();
    else if (panel.GetBehaviour<RewardedAdBtn>())
        control = &panel;
    if (!control)
        return false;
    const Engine::ScreenRect rect = Engine::ScreenRectOf(*control);
    return Tap(runtime, (rect.min + rect.max) * 0.5f);
}

} // namespace Prairie
