#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

class AudioService;
struct GameConfig;

// An earned reward swaps the normal arms for the bonus arms, sounds the bonus, and starts the bonus
// countdown (again, when one is running).
class ActivateBonusSystem {
public:
    explicit ActivateBonusSystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameConfig& _gameConfig;
    AudioService& _audioService;
    Ecs::Filter& _events;
    Ecs::Filter& _player;
    Ecs::World& _world;
};

} // namespace Prairie
