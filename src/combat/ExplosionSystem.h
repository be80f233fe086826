#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class PhysicsWorld;
}

namespace Prairie {

// Carries out each explosion: the explosion effect, and every enemy within its range killed and
// thrown up.
class ExplosionSystem {
public:
    static constexpr float UpwardImpulse = 30.0f;

    explicit ExplosionSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::World& _world;
    Ecs::Filter& _filter;
    Engine::PhysicsWorld& _physics;
};

} // namespace Prairie
