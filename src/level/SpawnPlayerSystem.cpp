/*
 * Clones the player prefab, creates the Player entity for it, hangs the scene camera on the body
 * and puts the body at the level's spawn point. If the prefab is unset, cannot be cloned or has no
 * PlayerView, no Player entity is created, and LevelProgressSystem then does nothing.
 */
#include "level/SpawnPlayerSystem.h"

#include "core/Components.h"
#include "core/GameConfig.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "engine/anim/AnimationController.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace Prairie {

SpawnPlayerSystem::SpawnPlayerSystem(Ecs::Inputs& inputs)
    : _gameConfig(inputs.Get<GameConfig>()), _sceneData(inputs.Get<SceneData>()),
      _levelData(inputs.Get<LevelData>()), _world(inputs.GetWorld()), _scene(inputs.Get<Engine::Scene>()) {}

void SpawnPlayerSystem::Init() {
    if (!_gameConfig.playerViewPrefab)
        return;
    Engine::Result<Engine::SceneObject*> clone = _gameConfig.playerViewPrefab->Instantiate(_scene);
    if (!clone)
        return;
    PlayerView* view = clone.Value()->GetBehaviour<PlayerView>();
    if (!view)
        return;

    const Ecs::Entity entity = _world.CreateEntity();
    Player& player = _world.GetOrAdd<Player>(entity);
    player.view = view;
    player.health = _gameConfig.playerHealth;

    Engine::Camera* camera = _sceneData.camera.Get();
    Engine::SceneNode* cameraPlace = view->cameraPlace.Get();
    // Done before the body is moved to the spawn point, so that the camera is carried and turned
    // along with it. The quaternion takes w first, so 1, 0, 0, 0 is no rotation.
    if (camera && cameraPlace) {
        Engine::SceneNode& cameraNode = camera->Node();
        cameraNode.SetParent(cameraPlace, true);
        cameraNode.SetLocalPosition(glm::vec3(0.0f));
        cameraNode.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    // Without a spawn point the body stays where the prefab puts it.
    if (Engine::SceneNode* spawn = _levelData.playerSpawn.Get()) {
        view->Node().SetPosition(spawn->Position());
        view->Node().SetRotation(spawn->Rotation());
    }

    if (Engine::SceneNode* arms = view->arms.Get())
        view->armsAnimator = arms->Object().GetBehaviourInChildren<Engine::AnimationController>();
    // Emptied first, so that only animators of this clone are listed. The bonus arms may hold
    // several, while the normal arms use a single one.
    view->bonusArmsAnimators.clear();
    if (Engine::SceneNode* bonusArms = view->bonusArms.Get())
        for (Engine::AnimationController* animator :
             bonusArms->Object().GetBehavioursInChildren<Engine::AnimationController>())
            view->bonusArmsAnimators.emplace_back(animator);
}

} // namespace Prairie
