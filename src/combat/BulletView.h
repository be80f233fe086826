#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
}

namespace Prairie {

// On the root of the bullet template: reports every contact its body begins as a BulletHitEvent, and
// sounds it where it struck, as the struck thing's SurfaceSound says (impactSounds when it has none).
class BulletView : public Engine::Behaviour {
public:
    // A bullet that touches nothing is removed after this many seconds of flight.
    static constexpr float MaxFlightTime = 3.0f;

    void Init(Ecs::World& world);

    std::vector<std::shared_ptr<Engine::AudioClip>> impactSounds;

    void EngineContactBegin(const Engine::Contact& contact) override;
    void EngineFrame() override;

private:
    void SoundImpact(const Engine::Contact& contact);

    Ecs::WorldRef _world;
    float _flightTime = 0.0f;
};

} // namespace Prairie
