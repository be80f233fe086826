/*
 * Turns a bot's choice of a point into queued pointer input and settles, before any aiming,
 * whether the frame is already taken by a release, a pause or a start control.
 */
#include "tools/Bot.h"

#include "core/GameState.h"
#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/EcsStartup.h"
#include "tools/BotSight.h"

namespace Prairie {

EcsStartup* Bot::ReadyToAim(Engine::Runtime& runtime) {
    Engine::Services& services = runtime.GetServices();
    // The release comes before the pause check, so a finger is lifted even when its press led to a
    // pause. It uses up the frame, so presses fall at most every other frame.
    if (_pressed) {
        services.input->QueueRelease();
        _pressed = false;
        return nullptr;
    }
    // A full-screen advertisement has the screen; its countdown runs out by itself.
    if (services.time->Paused())
        return nullptr;
    EcsStartup* startup = runtime.CurrentScene().FindFirstByType<EcsStartup>();
    if (!startup || !startup->Screens())
        return nullptr;
    if (const Engine::SceneObject* control = StartControl(*startup)) {
        if (const std::optional<glm::vec2> point = ControlPoint(*control))
            Tap(runtime, *point);
        // While a start control waits there is no aiming, even if it offers no point to press.
        return nullptr;
    }
    if (!startup->State() || !startup->State()->GameStarted())
        return nullptr;
    return startup;
}

void Bot::Tap(Engine::Runtime& runtime, const glm::vec2& point) {
    Engine::Input& input = *runtime.GetServices().input;
    input.QueueMove(point);
    input.QueuePress(point);
    _pressed = true;
}

} // namespace Prairie
