#pragma once

#include "engine/render/detail/GlApi.h"

#include <glm/glm.hpp>

namespace Engine {

// An offscreen picture of the world at a share of the screen's resolution, scaled up onto the screen
// afterwards: the render scale of a slow phone.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Makes a picture of `size` (made again when the size changes) the target of drawing.
    void Bind(glm::ivec2 size);
    // Scales the picture onto the default framebuffer's rectangle at `origin`, `size`.
    void BlitTo(glm::ivec2 origin, glm::ivec2 size) const;

private:
    void Release();

    glm::ivec2 _size{0};
    GLuint _framebuffer = 0;
    GLuint _color = 0;
    GLuint _depth = 0;
};

} // namespace Engine
