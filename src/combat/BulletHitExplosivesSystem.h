#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class PhysicsWorld;
}

namespace Prairie {

// A bullet that strikes an explosive counts a hit on every explosive within the struck one's range.
class BulletHitExplosivesSystem {
public:
    explicit BulletHitExplosivesSystem(Ecs::Inputs& inputs);
    void Run();

private:
    Ecs::Filter& _events;
    Ecs::World& _world;
    Engine::PhysicsWorld& _physics;
};

} // namespace Prairie
