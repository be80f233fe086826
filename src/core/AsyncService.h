#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Behaviour.h"

#include <functional>

namespace Prairie {

// The game's only timer: runs a callback once after a delay in seconds of game time, on the main
// thread between pipeline runs. Pending callbacks die with the scene.
class AsyncService : public Engine::Behaviour {
public:
    void ExecuteDelayed(std::function<void()> callback, float delay);

private:
    Engine::Routine Execute(std::function<void()> callback, float delay);
};

} // namespace Prairie
