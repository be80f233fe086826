#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Scene;
}

namespace Prairie {

struct GameConfig;
class LevelData;
class SceneData;

// Clones the player's body, mounts the camera in it, places it at the level's spawn point and makes
// the one Player entity.
class SpawnPlayerSystem {
public:
    explicit SpawnPlayerSystem(Ecs::Inputs& inputs);
    void Init();

private:
    GameConfig& _gameConfig;
    SceneData& _sceneData;
    LevelData& _levelData;
    Ecs::World& _world;
    Engine::Scene& _scene;
};

} // namespace Prairie
