#pragma once

#include "core/EngineTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <vector>

namespace Prairie {

class EnemyView;
class HostageView;

// One stop of the player's path; the enemies and hostages of the stop stand under its object.
class Waypoint : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneNode> point;
    std::vector<Engine::Ref<EnemyView>> enemies;
    bool jump = false;
    float moveSpeed = 5.0f;
    float rotateSpeed = 45.0f;
    std::vector<Engine::Ref<HostageView>> hostages;
};

// On the root of a level: where the player spawns, the stops in path order, and the looping ambience
// heard while it plays (none: the scene's default wind).
class LevelData : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneNode> playerSpawn;
    std::vector<Engine::Ref<Waypoint>> waypoints;
    std::shared_ptr<Engine::AudioClip> ambience;
};

// The game scene's data: the player's camera.
class SceneData : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Camera> camera;
};

} // namespace Prairie
