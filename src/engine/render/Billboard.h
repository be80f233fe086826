#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>
#include <string>

namespace Engine {

enum class BillboardShape { Quad, Circle, Tear, Smile };

// A sign that always faces the camera, centred on its node: a flat shape in one colour
// ("quad", "circle", "tear", "smile"), size in world units (width, height), unlit.
class Billboard : public Behaviour {
public:
    std::string shape = "quad";
    glm::vec4 color{1.0f};
    glm::vec2 size{0.3f, 0.3f};

    // The shape named by `shape`; unknown names draw as a quad.
    BillboardShape Shape() const;
};

} // namespace Engine
