#pragma once

#include <glm/glm.hpp>

namespace Engine {

class Renderer;
class Runtime;

// Creates the modules every run has, headless or not (physics, animation, effects, audio), adds
// them to the engine in frame order and publishes their services.
void AddCoreModules(Runtime& engine);

// Creates the renderer for the current GL context, painting the scene's UI under the overlays, and
// adds it to the engine's drawing stage.
Renderer& AddRenderer(Runtime& engine, glm::ivec2 drawableSize);

} // namespace Engine
