#pragma once

#include <glm/glm.hpp>

namespace Engine {

// How a surface looks: a colour, lit by the sun and ambient light unless unlit (flat colour).
// A data asset: {"type": "Material", "color": "#7A7A7A", "unlit": true}.
class Material {
public:
    glm::vec4 color{1.0f};
    bool unlit = false;
};

} // namespace Engine
