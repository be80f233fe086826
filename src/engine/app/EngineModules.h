#pragma once

namespace Engine {

class Runtime;

// Creates the modules every run has, headless or not (physics, animation, effects, audio), adds
// them to the engine in frame order and publishes their services.
void AddCoreModules(Runtime& engine);

} // namespace Engine
