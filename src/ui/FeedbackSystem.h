#pragma once

#include "ecs/Inputs.h"

namespace Engine {
class Time;
struct Services;
} // namespace Engine

namespace Prairie {

struct GameConfig;
class GameFeel;
class GameState;
class GameUI;
class LevelData;
class SceneData;

// What the player is shown and feels of this frame's events, without touching a rule: a hit marker
// where a bullet struck an enemy, a hit-stop, shake and vibration for a kill or a blast, slow motion
// for the last kill of the level, an arrow towards a shooter out of sight, the hearts of health, the
// level's stops, and the figures and stars of the level when it ends (the best stars are kept).
class FeedbackSystem {
public:
    // Seconds of the frames' own time that game time is held back, and the last kill slowed.
    static constexpr float KillHitStop = 0.06f;
    static constexpr float ExplosionHitStop = 0.12f;
    static constexpr float LastKillSlowMotion = 1.5f;

    explicit FeedbackSystem(Ecs::Inputs& inputs);
    void Run();

private:
    void ShowHits();
    void FeelKills();
    void FeelExplosions();
    void WarnOfShots();
    void ShowProgress();
    void RateTheLevel();
    bool EveryEnemyKilled();

    Ecs::World& _world;
    GameState& _gameState;
    GameUI& _gameUI;
    GameFeel& _feel;
    const GameConfig& _gameConfig;
    const LevelData& _levelData;
    const SceneData& _sceneData;
    Engine::Services& _services;
    Ecs::Filter& _player;
    Ecs::Filter& _inputs;
    Ecs::Filter& _hits;
    Ecs::Filter& _killed;
    Ecs::Filter& _enemies;
    Ecs::Filter& _markers;
    Ecs::Filter& _damage;
    int _seenWaypoint = 0;
    bool _started = false;
};

} // namespace Prairie
