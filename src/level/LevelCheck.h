#pragma once

#include "engine/core/Result.h"

#include <string>

namespace Engine {
class SceneObject;
}

namespace Prairie {

// Whether a level's root can be played: it carries LevelData, has at least one active stop, and no
// stop stands inside another (its enemies would be counted twice).
Engine::Status CheckLevel(const Engine::SceneObject& root, const std::string& file);

} // namespace Prairie
