#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace Ecs {
class World;
}
namespace Engine {
class Camera;
class PhysicsWorld;
class Runtime;
class SceneObject;
} // namespace Engine

namespace Prairie {

class EcsStartup;
class EnemyView;
struct Player;

// What any bot needs to see the game as the player does: the camera, the gun's muzzle and the stop.
struct BotEyes {
    Ecs::World* world = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::PhysicsWorld* physics = nullptr;
    const Player* player = nullptr;
    glm::vec3 muzzle{0.0f};
    glm::vec2 screen{0.0f};
};

// The eyes of a bot once the game has a world, a camera and an active muzzle.
std::optional<BotEyes> LookThroughCamera(Engine::Runtime& runtime, EcsStartup& startup);

// The middle of the enemy's head: its collider's centre, else its node.
std::optional<glm::vec3> HeadOf(const EnemyView& enemy);

// The first scene object a bullet along this line would touch, ignoring bullets in flight, the
// player's own body and sensor volumes.
const Engine::SceneObject* FirstStruck(Engine::PhysicsWorld& physics, const glm::vec3& from,
                                       const glm::vec3& dir, float distance);

// Scenery that bullets break or set off: a person shoots it out of the way.
bool Breakable(const Engine::SceneObject& object);

// The screen point whose camera ray runs parallel to `dir` (from the muzzle to what is aimed at),
// when it falls inside the picture and on no control.
std::optional<glm::vec2> ScreenPointAlong(Engine::Runtime& runtime, const BotEyes& eyes,
                                          const glm::vec3& dir);

// The centre of a panel's control: its first button, or the panel itself when it is the bonus button.
std::optional<glm::vec2> ControlPoint(const Engine::SceneObject& panel);

// The start or tutorial control when one is up and waits for a press.
const Engine::SceneObject* StartControl(EcsStartup& startup);

} // namespace Prairie
