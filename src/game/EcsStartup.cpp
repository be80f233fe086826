#include "game/EcsStartup.h"

#include "bonus/HideBonuses.h"
#include "bonus/RewardedAdBtn.h"
#include "core/AsyncService.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "core/GameState.h"
#include "core/LevelData.h"
#include "ecs/SystemPipeline.h"
#include "ecs/World.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "fx/AudioService.h"
#include "fx/GameFeel.h"
#include "game/Pipeline.h"
#include "ui/GameUI.h"
#include "ui/PauseMenu.h"
#include "ui/UIPanel.h"

namespace Prairie {

bool EcsStartup::_tutorial = false;

EcsStartup::EcsStartup() = default;

EcsStartup::~EcsStartup() = default;

void EcsStartup::Register(Engine::TypeRegistry& types) {
    types.Behaviour<EcsStartup>("EcsStartup")
        .Field("_gameConfig", &EcsStartup::_gameConfig)
        .Field("_sceneData", &EcsStartup::_sceneData)
        .Field("_levelData", &EcsStartup::_levelData)
        .Field("_gameUI", &EcsStartup::_gameUI)
        .Field("_cleanStart", &EcsStartup::_cleanStart)
        .Field("_rewardedAdBtn", &EcsStartup::_rewardedAdBtn)
        .Field("_pauseMenu", &EcsStartup::_pauseMenu)
        .Method("OnStart", &EcsStartup::OnStart)
        .Method("TutorialShoot", &EcsStartup::TutorialShoot);
}

void EcsStartup::EngineBegin() {
    Engine::PrefsStore& prefs = *GetServices().prefs;
    if (_cleanStart)
        prefs.DeleteAll();
    CorrectStoredLevel();
    if (!_levelData)
        SelectLevel();

    GameUI* gameUI = _gameUI.Get();
    if (!gameUI)
        return;
    if (GameState::CurrentLevel(prefs) > 0 || _tutorial)
        gameUI->ShowStartHint(true);
    else if (UI::TutorialPanel* tutorial = gameUI->tutorialPanel.Get())
        tutorial->Show(true);
}

std::shared_ptr<Engine::Template> EcsStartup::StoredLevel() const {
    if (!_gameConfig || _gameConfig->levels.empty())
        return nullptr;
    const int count = static_cast<int>(_gameConfig->levels.size());
    // A clean start forgets the progress before the level is chosen.
    int level = _cleanStart ? 0 : GameState::CurrentLevel(*GetServices().prefs);
    // An index left stored by a build with more levels plays the first level instead.
    if (level < 0 || level >= count)
        level = 0;
    return _gameConfig->levels[static_cast<size_t>(level)];
}

void EcsStartup::CorrectStoredLevel() {
    if (!_gameConfig || _gameConfig->levels.empty())
        return;
    Engine::PrefsStore& prefs = *GetServices().prefs;
    const int count = static_cast<int>(_gameConfig->levels.size());
    const int level = GameState::CurrentLevel(prefs);
    if (level < count)
        return;
    Engine::Log::Warn("the saved level index " + std::to_string(level) + " is past the " +
                      std::to_string(count) + " levels; the first level is played and saved instead");
    GameState::SetCurrentLevel(prefs, 0);
}

void EcsStartup::SelectLevel() {
    const std::shared_ptr<Engine::Template> levelTemplate = StoredLevel();
    if (!levelTemplate)
        return;
    Engine::Result<Engine::SceneObject*> clone = levelTemplate->Instantiate(GetScene());
    if (!clone) {
        // A level file is read when first played; a broken one leaves the game without a level.
        Engine::Log::Error("the level cannot be played: " + clone.GetError().ToString());
        return;
    }
    _levelData = clone.Value()->GetBehaviour<LevelData>();
    clone.Value()->AddBehaviour<HideBonuses>();
}

void EcsStartup::OnStart() {
    StartGame();
    if (!_systems)
        return;
    if (GameUI* gameUI = _gameUI.Get())
        gameUI->ShowStartHint(false);
}

void EcsStartup::TutorialShoot() {
    UI::TutorialPanel* tutorial = _gameUI ? _gameUI->tutorialPanel.Get() : nullptr;
    if (tutorial)
        tutorial->Show(false);
    StartGame();
    if (!_systems) {
        if (tutorial)
            tutorial->Show(true);
        return;
    }
    SceneData* sceneData = _sceneData.Get();
    Engine::Camera* camera = sceneData ? sceneData->camera.Get() : nullptr;
    if (!camera)
        return;
    const glm::vec2 screen = GetServices().input->ScreenSize();
    const glm::vec3 dir = camera->ScreenPointToRay(screen * 0.5f).direction;
    for (int i = 0; i < 3; ++i) {
        const Ecs::Entity entity = _world->CreateEntity();
        _world->GetOrAdd<InputEvent>(entity).Dir = dir;
    }
}

void EcsStartup::StartGame() {
    if (_systems)
        return;
    if (!_gameConfig || !_levelData || !_sceneData || !_gameUI) {
        Engine::Log::Error(std::string("the game cannot start: the scene's entry behaviour has no ") +
                           (!_gameConfig  ? "_gameConfig"
                            : !_levelData ? "level (_levelData)"
                            : !_sceneData ? "_sceneData"
                                          : "_gameUI"));
        return;
    }
    Engine::Scene& scene = GetScene();
    Engine::SceneObject& asyncObject = scene.CreateObject("AsyncService");
    Engine::SceneObject& audioObject = scene.CreateObject("AudioService");
    Engine::SceneObject& feelObject = scene.CreateObject("GameFeel");
    GameFeel& feel = feelObject.AddBehaviour<GameFeel>();
    feel.camera = _sceneData->camera;
    try {
        BuildPipeline(asyncObject.AddBehaviour<AsyncService>(), audioObject.AddBehaviour<AudioService>(),
                      feel);
    } catch (const Ecs::Error& error) {
        // A scene authored without something a system needs: the run is dropped whole and the start
        // control stays, so the player is told nothing started rather than losing the process.
        Engine::Log::Error(std::string("the game cannot start: ") + error.what());
        _systems.reset();
        if (_world)
            _world->Shutdown();
        _world.reset();
        _gameState.reset();
        asyncObject.Destroy();
        audioObject.Destroy();
        feelObject.Destroy();
        return;
    }
    if (_whenStarted)
        _whenStarted();
}

void EcsStartup::BuildPipeline(AsyncService& asyncService, AudioService& audioService, GameFeel& feel) {
    Engine::Scene& scene = GetScene();
    _gameState = std::make_unique<GameState>(*_gameConfig, _gameUI, asyncService, *GetServices().prefs);
    _world = std::make_unique<Ecs::World>();
    _systems = std::make_unique<Ecs::SystemPipeline>(*_world);
    RewardedAdBtn* rewardedAdBtn = _rewardedAdBtn.Get();
    if (rewardedAdBtn)
        rewardedAdBtn->Init(*_world);

    AddGameSystems(*_systems);
    AddEventClears(*_systems);

    _systems->HandOver(*_gameConfig);
    _systems->HandOver(*_gameUI);
    _systems->HandOver(*_sceneData);
    _systems->HandOver(*_levelData);
    _systems->HandOver(audioService);
    _systems->HandOver(*_gameState);
    if (rewardedAdBtn)
        _systems->HandOver(*rewardedAdBtn);
    _systems->HandOver(asyncService);
    _systems->HandOver(feel);
    // The engine's services (time, random numbers, input, physics queries) and the scene to clone into.
    _systems->HandOver(GetServices());
    _systems->HandOver(scene);
    _systems->InitSystems();
}

void EcsStartup::EngineFrame() {
    // Under the pause screen the game's rules wait with its clock: some of them set what they set in
    // every frame (an enemy turned to face the player who has moved since), and doing that in a frame
    // without a physics step would put it before the step it came after, so a paused run would not
    // play on as the same run. A frame stood still for an advertisement plays its rules as it always
    // did.
    const bool still = GetServices().time->DeltaTime() == 0.0f;
    const UI::PauseMenu* pause = _pauseMenu.Get();
    if (still && (_heldStill || (pause && pause->IsOpen()))) {
        _heldStill = true;
        return;
    }
    if (!still)
        _heldStill = false;
    Engine::PhaseScope phase(GetServices().profile, Engine::FramePhase::Pipeline);
    if (_systems)
        _systems->RunSystems();
}

void EcsStartup::EngineRemoved() {
    if (_systems) {
        _systems->Shutdown();
        _systems.reset();
    }
    if (_world) {
        _world->Shutdown();
        _world.reset();
    }
}

} // namespace Prairie
