#pragma once

#include <glm/glm.hpp>

namespace Engine {

// How hit marks look and how long they stay (a data asset).
struct DecalSettings {
    float size = 0.15f;
    glm::vec4 color{0.35f, 0.05f, 0.05f, 1.0f};
    // At most this many marks per projector; the oldest goes first.
    int maxCount = 10;
    // Seconds of game time a mark stays.
    float lifetime = 10.0f;
};

} // namespace Engine
