/*
 * Fires one volley when the frame holds both a player and an InputEvent. Run first launches the
 * bullets, then turns the arms towards the pointer, triggers the shot animations, and requests
 * muzzle flashes and a sound. Bullets report back through BulletView, while flashes are left as
 * VfxMarker entities for another step to show. Missing optional pieces such as the camera, arms or
 * animators skip only their own part.
 */
#include "combat/ShootingSystem.h"

#include "combat/BulletView.h"
#include "core/Components.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/Extensions.h"
#include "core/GameConfig.h"
#include "core/LevelData.h"
#include "core/PlayerView.h"
#include "core/SoundType.h"
#include "engine/anim/AnimationController.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "fx/AudioService.h"

namespace Prairie {

const int ShootingSystem::ShootTriggerHash = Engine::AnimationController::StringToHash("Shoot");

ShootingSystem::ShootingSystem(Ecs::Inputs& inputs)
    : _gameConfig(inputs.Get<GameConfig>()), _sceneData(inputs.Get<SceneData>()), _world(inputs.GetWorld()),
      _events(inputs.FilterFor<InputEvent>()), _player(inputs.FilterFor<Player>()),
      _audioService(inputs.Get<AudioService>()), _services(inputs.Get<Engine::Services>()),
      _scene(inputs.Get<Engine::Scene>()) {}

void ShootingSystem::Run() {
    if (_player.Count() == 0 || _events.Count() == 0)
        return;
    // Only the first request is read, so several in one frame still give a single volley.
    const glm::vec3 dir = _events.ComponentAt<InputEvent>(0).Dir;
    PlayerView* view = _player.ComponentAt<Player>(0).view.Get();
    if (!view)
        return;

    for (const Engine::Ref<Engine::SceneNode>& muzzleRef : view->muzzle) {
        const Engine::SceneNode* muzzle = muzzleRef.Get();
        // Hidden muzzles fire nothing, so which muzzle objects are active decides how many bullets
        // a volley has.
        if (!muzzle || !muzzle->Object().ActiveInScene() || !_gameConfig.bulletPrefab)
            continue;
        Engine::Result<Engine::SceneObject*> clone = _gameConfig.bulletPrefab->Instantiate(_scene);
        if (!clone)
            continue;
        Engine::SceneObject& bullet = *clone.Value();
        bullet.Node().SetPositionAndRotation(muzzle->Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The bullet needs the world before it touches anything, as BulletView ignores contacts
        // until then.
        if (BulletView* bulletView = bullet.GetBehaviour<BulletView>())
            bulletView->Init(_world);
        // The direction is not normalised here, so its length scales the speed: length 1 adds 50,
        // length 0.5 adds 25.
        if (Engine::RigidBody* body = bullet.GetBehaviour<Engine::RigidBody>())
            body->AddVelocityChange(dir * BulletSpeed);
    }

    if (Engine::Camera* camera = _sceneData.camera.Get()) {
        const glm::vec2 viewport = camera->ScreenToViewport(_services.input->PointerPosition());
        // The bottom of the viewport gives a pitch of 20 degrees, the middle 5 and the top -10;
        // yaw runs from -20 at the left through 0 to 20 at the right. Remap does not clamp, so a
        // pointer outside the viewport turns the arms past these limits.
        const float pitch = Remap(viewport.y, 0.0f, 1.0f, 20.0f, -10.0f);
        const float yaw = Remap(viewport.x, 0.0f, 1.0f, -20.0f, 20.0f);
        if (Engine::SceneNode* arms = view->arms.Get())
            arms->SetLocalEuler({pitch, yaw, 0.0f});
        if (Engine::SceneNode* bonusArms = view->bonusArms.Get())
            bonusArms->SetLocalEuler({pitch, yaw, 0.0f});
    }

    if (Engine::AnimationController* animator = view->armsAnimator.Get();
        animator && animator->ActiveInScene())
        animator->SetTrigger(ShootTriggerHash);
    for (const Engine::Ref<Engine::AnimationController>& animatorRef : view->bonusArmsAnimators)
        if (Engine::AnimationController* animator = animatorRef.Get(); animator && animator->ActiveInScene())
            animator->SetTrigger(ShootTriggerHash);

    // A second pass, after the arms have turned, so a muzzle carried by them flashes at its new
    // position. It does not depend on the bullets: a muzzle whose bullet could not be made still
    // flashes.
    for (const Engine::Ref<Engine::SceneNode>& muzzleRef : view->muzzle) {
        const Engine::SceneNode* muzzle = muzzleRef.Get();
        if (!muzzle || !muzzle->Object().ActiveInScene())
            continue;
        const Ecs::Entity entity = _world.CreateEntity();
        VfxMarker& marker = _world.GetOrAdd<VfxMarker>(entity);
        marker.type = EffectType::MuzzleFlash;
        marker.pos = muzzle->Position();
    }

    // The variants are picked from the sound's own random stream, never the game's.
    if (!_gameConfig.shotVariants.empty() && _services.audio)
        _audioService.PlaySound(_services.audio->PickVariant(_gameConfig.shotVariants));
    else if (_gameConfig.sounds.size() > SoundType::Shot)
        _audioService.PlaySound(_gameConfig.sounds[SoundType::Shot]);
}

} // namespace Prairie
