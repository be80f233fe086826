#pragma once

#include "tools/Bot.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace Engine {
class Runtime;
class SceneObject;
} // namespace Engine

namespace Prairie {

class EcsStartup;

// The perfect player: it plays only as a person can, through the pointer: it presses the start or
// tutorial control, takes the bonus when the button is full, and taps screen points chosen from what
// the camera sees so that bullets, which leave the muzzle parallel to the camera ray, reach a living
// enemy's head or an explosive that takes out a group.
class AutoplayBot : public Bot {
public:
    // Seconds of game time between two shots.
    static constexpr float ShotInterval = 0.3f;

    // Called before each frame: queues this frame's pointer action.
    void BeforeFrame(Engine::Runtime& runtime) override;

private:
    std::optional<glm::vec2> ChooseShot(Engine::Runtime& runtime, EcsStartup& startup);
    bool TapControl(Engine::Runtime& runtime, const Engine::SceneObject& panel);

    double _nextShot = 0.0;
};

} // namespace Prairie
