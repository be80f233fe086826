#pragma once

#include "ecs/Inputs.h"

#include <cstddef>

namespace Engine {
struct Services;
}

namespace Prairie {

class LevelData;

// Turns the level's scene objects into entities: every enemy, hostage and bonus marker under its
// stop, and every prop and explosive of the level; records each stop's enemies and hostages.
class InitLevelSystem {
public:
    explicit InitLevelSystem(Ecs::Inputs& inputs);
    void Init();

private:
    template <size_t Kind> void RegisterProps();

    Ecs::World& _world;
    LevelData& _levelData;
    Engine::Services& _services;
};

} // namespace Prairie
