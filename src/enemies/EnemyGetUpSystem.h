#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Random;
}

namespace Prairie {

// Puts a downed enemy back on its feet once every bone of its body has come to rest.
class EnemyGetUpSystem {
public:
    static const int AttackTriggerHash;
    // Squared speed at or below which a bone counts as at rest.
    static constexpr float RestSpeedSquared = 0.1f;

    explicit EnemyGetUpSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::Filter& _filter;
    Ecs::World& _world;
    Engine::Random& _random;
};

} // namespace Prairie
