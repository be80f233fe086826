#pragma once

#include "core/EngineTypes.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

// Short-lived facts of one frame. The pipeline clears all of them at the end of every run.
namespace Prairie {

// A shot was requested along Dir.
struct InputEvent {
    glm::vec3 Dir{0.0f};
};

// A bullet's body began to touch another collider.
struct BulletHitEvent {
    Engine::Ref<Engine::SceneObject> Bullet;
    Engine::Contact Collider;
};

// A request to place effect `type` at `parent` (when present) or at `pos`, facing `dir`.
struct VfxMarker {
    int type = 0;
    Engine::Ref<Engine::SceneNode> parent;
    glm::vec3 pos{0.0f};
    glm::vec3 dir{0.0f};
};

// The hostage whose entity carries it is freed this frame.
struct Rescue {};

// One enemy shot hit the player, fired from `from`.
struct PlayerDamage {
    glm::vec3 from{0.0f};
};

// Bullets struck the living enemy whose entity carries it this frame: how many, where the last one
// struck and whether one struck the head.
struct EnemyHitEvt {
    glm::vec3 point{0.0f};
    bool head = false;
    int bullets = 0;
};

// The enemy whose entity carries it died this frame.
struct EnemyKilledEvt {};

// An enemy's melee strike landed.
struct MeleeEnemyAttackEvt {};

// A rewarded advertisement granted its reward.
struct EarnedBonusEvt {};

} // namespace Prairie
