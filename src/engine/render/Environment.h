#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

// The light and air of a scene: the sky gradient, one sun, ambient light and distance fog. The
// renderer uses the first active one in the scene, or these defaults (a desert noon) when there is none.
// Colours are used as written (no gamma step); the default light shows ground facing the sun in about
// its own colour, faces turned away at a little under half.
class Environment : public Behaviour {
public:
    glm::vec4 skyTop{0.290f, 0.565f, 0.851f, 1.0f};     // #4A90D9
    glm::vec4 skyHorizon{0.949f, 0.843f, 0.651f, 1.0f}; // #F2D7A6
    // The direction the sunlight travels (towards the ground).
    glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};
    glm::vec4 sunColor{0.66f, 0.63f, 0.58f, 1.0f};
    glm::vec4 ambientColor{0.46f, 0.45f, 0.47f, 1.0f};
    glm::vec4 fogColor{0.949f, 0.843f, 0.651f, 1.0f};
    float fogStart = 45.0f;
    float fogEnd = 150.0f;
    // Blob shadows lie on the ground at this height.
    float groundHeight = 0.0f;
};

} // namespace Engine
