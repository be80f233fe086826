/*
 * Answers the questions a bot asks of the scene: where it looks from, where a head is, what a ray
 * strikes first and which screen point sends a shot in a given direction. It also finds the
 * control that starts play and the point at which to press a control. Nothing is kept between
 * calls, and an empty result or null means that there is nothing to act on.
 */
#include "tools/BotSight.h"

#include "bonus/RewardedAdBtn.h"
#include "combat/BulletView.h"
#include "core/Components.h"
#include "core/EntityView.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "ecs/World.h"
#include "enemies/EnemyView.h"
#include "enemies/HostageView.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/EcsStartup.h"
#include "ui/GameUI.h"
#include "ui/UIButton.h"
#include "ui/UIPanel.h"

namespace Prairie {

std::optional<BotEyes> LookThroughCamera(Engine::Runtime& runtime, EcsStartup& startup) {
    Engine::Services& services = runtime.GetServices();
    BotEyes eyes;
    eyes.world = startup.World();
    SceneData* sceneData = runtime.CurrentScene().FindFirstByType<SceneData>();
    eyes.camera = sceneData ? sceneData->camera.Get() : nullptr;
    eyes.physics = services.physics;
    // Whoever gets a BotEyes may use its world, camera, physics and player without checks, because
    // any missing one ends the search here or just below.
    if (!eyes.world || !eyes.camera || !eyes.physics)
        return std::nullopt;
    Ecs::Filter& players = eyes.world->FilterFor<Player>();
    if (players.Count() == 0)
        return std::nullopt;
    eyes.player = &players.ComponentAt<Player>(0);
    const PlayerView* view = eyes.player->view.Get();
    if (!view)
        return std::nullopt;
    // The first muzzle active in the scene is taken; with none active there is no place to shoot
    // from and so no eyes.
    for (const auto& candidate : view->muzzle)
        if (candidate && candidate->Object().ActiveInScene()) {
            eyes.muzzle = candidate->Position();
            eyes.screen = services.input->ScreenSize();
            return eyes;
        }
    return std::nullopt;
}

std::optional<glm::vec3> HeadOf(const EnemyView& enemy) {
    std::optional<glm::vec3> head;
    enemy.Object().VisitSubtree(false, [&](const Engine::SceneObject& object) {
        // Heads are recognised by name alone: any object with "Head" in its name will do, and
        // renaming it in the assets would hide the enemy from the bots.
        if (object.Name().find("Head") == std::string::npos)
            return true;
        const Engine::Collider* collider = object.GetBehaviour<Engine::Collider>();
        // The collider's centre is preferred because that is the shape a ray is tested against;
        // the node's origin may lie elsewhere.
        head = collider ? collider->WorldCenter() : object.Node().Position();
        return false;
    });
    return head;
}

const Engine::SceneObject* FirstStruck(Engine::PhysicsWorld& physics, const glm::vec3& from,
                                       const glm::vec3& dir, float distance) {
    for (const Engine::RaycastHit& hit : physics.RaycastAll(from, dir, distance)) {
        const Engine::SceneObject& object = hit.collider->Object();
        // Bullets already in flight, the player and sensors are passed over, or they would seem to
        // block the line.
        if (object.GetBehaviourInParents<BulletView>())
            continue;
        if (hit.collider->layer == Engine::Layer::Player || hit.collider->layer == Engine::Layer::Sensor)
            continue;
        return &object;
    }
    return nullptr;
}

// Enemies and hostages have to be ruled out explicitly, so a hostage in the line counts as an
// obstacle and not as something to shoot through.
bool Breakable(const Engine::SceneObject& object) {
    const EntityView* view = object.GetBehaviourInParents<EntityView>();
    return view && !object.GetBehaviourInParents<EnemyView>() && !object.GetBehaviourInParents<HostageView>();
}

std::optional<glm::vec2> ScreenPointAlong(Engine::Runtime& runtime, const BotEyes& eyes,
                                          const glm::vec3& dir) {
    // The direction is laid off from the camera, not the muzzle, since shots run parallel to the
    // camera ray. The 10 is arbitrary: under perspective every point along one ray from the camera
    // lands on the same pixel.
    const glm::vec3 onScreen = eyes.camera->WorldToScreen(eyes.camera->Node().Position() + dir * 10.0f);
    if (onScreen.z <= 0.0f || onScreen.x < 0.0f || onScreen.y < 0.0f || onScreen.x >= eyes.screen.x ||
        onScreen.y >= eyes.screen.y)
        return std::nullopt;
    const glm::vec2 point(onScreen);
    // A point covered by the interface is refused, as a tap there would meet a control.
    if (Engine::UiSystem* ui = runtime.GetServices().ui; ui && ui->HitTest(point))
        return std::nullopt;
    return point;
}

std::optional<glm::vec2> ControlPoint(const Engine::SceneObject& panel) {
    const Engine::SceneObject* control = nullptr;
    // An engine button is looked for first, then a UIButton, and last the panel itself if it
    // carries the bonus behaviour.
    if (const Engine::Button* button = panel.GetBehaviourInChildren<Engine::Button>())
        control = &button->Object();
    else if (const UI::UIButton* uiButton = panel.GetBehaviourInChildren<UI::UIButton>())
        control = &uiButton->Object();
    else if (panel.GetBehaviour<RewardedAdBtn>())
        control = &panel;
    if (!control)
        return std::nullopt;
    const Engine::ScreenRect rect = Engine::ScreenRectOf(*control);
    // The middle of the control's rectangle: corners (100, 40) and (300, 100) give (200, 70).
    return (rect.min + rect.max) * 0.5f;
}

const Engine::SceneObject* StartControl(EcsStartup& startup) {
    const GameUI* ui = startup.Screens();
    if (!ui)
        return nullptr;
    // The tutorial panel takes precedence when the start hint is active as well.
    if (ui->tutorialPanel && ui->tutorialPanel->Object().ActiveInScene())
        return &ui->tutorialPanel->Object();
    if (const Engine::SceneObject* hint = ui->_startHint.Get(); hint && hint->ActiveInScene())
        return hint;
    return nullptr;
}

} // namespace Prairie
