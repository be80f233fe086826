#pragma once

#include "engine/scene/SceneNode.h"

#include <string>

namespace Prairie {

// Maps value linearly from [from1, to1] onto [from2, to2], without clamping.
inline float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// The first node named `name` in the active subtree of `transform` (itself first, then depth first).
Engine::SceneNode* FindRecursively(Engine::SceneNode& transform, const std::string& name);

} // namespace Prairie
