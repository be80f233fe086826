#pragma once

#include "ecs/Inputs.h"

namespace Prairie {

class AsyncService;
struct GameConfig;

// Every bullet contact: the impact effect and the bullet's removal; on an enemy also a decal, lost
// health (all of it on the head), an interrupted strike and a throw to the ground as a ragdoll.
class BulletHitEnemySystem {
public:
    static const int InterruptAttackTriggerHash;

    explicit BulletHitEnemySystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameConfig& _gameConfig;
    AsyncService& _asyncSvc;
    Ecs::Filter& _events;
    Ecs::Filter& _player;
    Ecs::World& _world;
};

} // namespace Prairie
