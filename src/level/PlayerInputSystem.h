#pragma once

#include "ecs/Inputs.h"

namespace Engine {
struct Services;
}

namespace Prairie {

class SceneData;

// Turns each new press that is not on a control into a shot request along the camera ray.
class PlayerInputSystem {
public:
    explicit PlayerInputSystem(Ecs::Inputs& inputs);
    void Run();

private:
    SceneData& _sceneData;
    Ecs::World& _world;
    Engine::Services& _services;
};

} // namespace Prairie
