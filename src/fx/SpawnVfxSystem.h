#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Scene;
}

namespace Prairie {

struct GameConfig;

// Turns every effect request of the frame into a playing effect on an entity of its own.
class SpawnVfxSystem {
public:
    explicit SpawnVfxSystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameConfig& _gameConfig;
    Ecs::World& _world;
    Ecs::Filter& _filter;
    Engine::Scene& _scene;
};

} // namespace Prairie
