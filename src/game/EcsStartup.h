#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <memory>

namespace Ecs {
class World;
class SystemPipeline;
} // namespace Ecs

namespace Engine {
class Template;
class TypeRegistry;
} // namespace Engine

namespace Prairie {

class AsyncService;
class AudioService;
class GameFeel;
struct GameConfig;
class GameState;
class GameUI;
class LevelData;
class RewardedAdBtn;
namespace UI {
class PauseMenu;
}
class SceneData;

// The game's entry point and the owner of one run of a level: picks the level at scene start, builds
// the World and the system pipeline when a start control is used, runs the pipeline every frame and
// shuts both down with the scene.
class EcsStartup : public Engine::Behaviour {
public:
    EcsStartup();
    ~EcsStartup() override;
    static void Register(Engine::TypeRegistry& types);

    // Bound to the start hint's control.
    void OnStart();
    // Bound to the tutorial panel's control: starts the game with a shot through the screen centre.
    void TutorialShoot();

    // Authored in the scene.
    std::shared_ptr<GameConfig> _gameConfig;
    Engine::Ref<SceneData> _sceneData;
    Engine::Ref<LevelData> _levelData;
    Engine::Ref<GameUI> _gameUI;
    // Deletes every stored preference at scene start.
    bool _cleanStart = false;
    Engine::Ref<RewardedAdBtn> _rewardedAdBtn;
    // While it holds the game, frames of no game time play none of the game's rules.
    Engine::Ref<UI::PauseMenu> _pauseMenu;
    // Shows the start hint instead of the tutorial panel on level 0; nothing sets it.
    static bool _tutorial;

    // The run, for tools that observe it (none while waiting for a start control).
    Ecs::World* World() const { return _world.get(); }
    Ecs::SystemPipeline* Pipeline() const { return _systems.get(); }
    GameState* State() const { return _gameState.get(); }
    LevelData* Level() const { return _levelData.Get(); }
    GameUI* Screens() const { return _gameUI.Get(); }

    // The level a scene start plays: the one the saved progress names, or else the first.
    std::shared_ptr<Engine::Template> StoredLevel() const;
    // For tools that observe the run: called once the World and the pipeline are built, before their
    // first run (which may come in the same frame, as the tutorial's shot does).
    void WhenStarted(std::function<void()> started) { _whenStarted = std::move(started); }

    void EngineBegin() override;
    void EngineFrame() override;
    void EngineRemoved() override;

private:
    void StartGame();
    // Raises Ecs::Error when a system lacks something the scene should have handed over.
    void BuildPipeline(AsyncService& asyncService, AudioService& audioService, GameFeel& feel);
    void SelectLevel();
    // A stored index past the list (left by a build with more levels) is put back to the first level,
    // the one played, and stays so.
    void CorrectStoredLevel();

    std::unique_ptr<GameState> _gameState;
    std::unique_ptr<Ecs::World> _world;
    std::unique_ptr<Ecs::SystemPipeline> _systems;
    // The frames of no game time since the pause screen last held the game are held too, up to and
    // including the one in which Resume was pressed.
    bool _heldStill = false;
    std::function<void()> _whenStarted;
};

} // namespace Prairie
