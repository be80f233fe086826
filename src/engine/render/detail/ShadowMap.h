#pragma once

#include "engine/render/detail/GlApi.h"

#include <glm/glm.hpp>

namespace Engine {

// The sun's depth over the ground around and ahead of the eye, for soft shadows of everything that
// stands: one depth texture drawn each frame from the sun, compared with by the lit meshes. Its texels
// are 6 cm of ground, about what the lit meshes' filter softens an edge over: a finer map costs a
// software rasteriser or a phone's memory far more to clear, fill and read than it shows.
class ShadowMap {
public:
    static constexpr int Size = 1024;
    // Half the side of the square of ground the map covers, in metres: the stop and its bandits.
    static constexpr float Radius = 32.0f;

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // The sun's view and projection over the ground ahead of the eye. The square moves in whole texels
    // so that shadow edges stay still while the eye glides.
    static glm::mat4 LightViewProjection(const glm::vec3& eye, const glm::vec3& forward,
                                         const glm::vec3& sunDirection);

    // Makes the map the target of drawing, cleared, with its viewport; the caller draws depth into it.
    void Begin() const;
    GLuint Texture() const { return _texture; }

private:
    GLuint _texture = 0;
    GLuint _framebuffer = 0;
};

} // namespace Engine
