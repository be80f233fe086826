#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Behaviour.h"

namespace Prairie {

// On the root of the bullet template: reports every contact its body begins as a BulletHitEvent.
class BulletView : public Engine::Behaviour {
public:
    // A bullet that touches nothing is removed after this many seconds of flight.
    static constexpr float MaxFlightTime = 3.0f;

    void Init(Ecs::World& world);

    void EngineContactBegin(const Engine::Contact& contact) override;
    void EngineFrame() override;

private:
    Ecs::WorldRef _world;
    float _flightTime = 0.0f;
};

} // namespace Prairie
