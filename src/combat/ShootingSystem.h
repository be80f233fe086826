#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Scene;
struct Services;
} // namespace Engine

namespace Prairie {

class AudioService;
struct GameConfig;
class SceneData;

// Turns the frame's shot request into a volley: a bullet from every shown muzzle, both sets of arms
// turned towards the pointer, the shot animation, muzzle flashes and one shot sound.
class ShootingSystem {
public:
    static constexpr float BulletSpeed = 50.0f;
    static const int ShootTriggerHash;

    explicit ShootingSystem(Ecs::Inputs& inputs);
    void Run();

private:
    GameConfig& _gameConfig;
    SceneData& _sceneData;
    Ecs::World& _world;
    Ecs::Filter& _events;
    Ecs::Filter& _player;
    AudioService& _audioService;
    Engine::Services& _services;
    Engine::Scene& _scene;
};

} // namespace Prairie
