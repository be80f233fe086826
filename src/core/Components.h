#pragma once

#include "core/EngineTypes.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

// The components that entities of a run carry. Plain records: the rules that read and write them
// live in the systems. A freshly added component has every field zero, false or none.
namespace Prairie {

class EnemyView;
class ExplosivesView;
class HostageView;
class BonusView;
class PlayerView;

// The player; exactly one entity.
struct Player {
    Engine::Ref<PlayerView> view;
    int currentWaypoint = 0;
    Engine::Ref<Engine::SceneNode> waypoint;
    int health = 0;
    bool isMoving = false;
};

// One enemy of the level.
struct Enemy {
    Engine::Ref<EnemyView> view;
    Engine::Ref<Engine::Ragdoll> ragdoll;
    int health = 0;
    bool killed = false;
    bool reachedPlayer = false;
    Engine::Ref<Engine::AnimationController> animator;
    Engine::Ref<Engine::SceneNode> waypoint;
    std::vector<Engine::Ref<Engine::RigidBody>> rigidbodies;
    // The enemy's node and the player's, with their move counts, when it last turned to face the
    // player: while neither moved since, it faces the player still.
    struct Facing {
        const Engine::SceneNode* self = nullptr;
        const Engine::SceneNode* target = nullptr;
        uint64_t selfMoves = 0;
        uint64_t targetMoves = 0;
    } facing;
};

// An enemy that shoots from a distance.
struct Shooting {
    Engine::Ref<Engine::SceneNode> muzzle;
    float shootTime = 0.0f;
};

// The enemy lies as a ragdoll.
struct Ragdoll {
    float time = 0.0f;
};

// A downed enemy was hit again and may not get up yet.
struct Damage {
    float time = 0.0f;
};

struct Hostage {
    Engine::Ref<HostageView> view;
};

struct Explosives {
    Engine::Ref<ExplosivesView> view;
    int damage = 0;
};

// One explosion, on an entity of its own, within the frame it is made.
struct Explosion {
    glm::vec3 center{0.0f};
    float range = 0.0f;
};

// The gun bonus, on the player's entity.
struct Bonus {
    float time = 0.0f;
};

struct BonusViewRef {
    Engine::Ref<BonusView> view;
};

// One playing effect, on an entity of its own.
struct Vfx {
    Engine::Ref<Engine::SceneObject> root;
    std::vector<Engine::Ref<Engine::ParticleSystem>> systems;
};

} // namespace Prairie
