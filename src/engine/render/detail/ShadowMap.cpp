#include "engine/render/detail/ShadowMap.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

// The light looks at the ground from this far back along the sunlight, and sees this deep.
constexpr float Back = 80.0f;
constexpr float Depth = 160.0f;
// The square's centre lies this far ahead of the eye, where the stop's bandits stand.
constexpr float Ahead = 18.0f;

} // namespace

ShadowMap::ShadowMap() {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, Size, Size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Linear filtering of a compared texture gives each tap a 2x2 blend of lit and shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_texture);
}

glm::mat4 ShadowMap::LightViewProjection(const glm::vec3& eye, const glm::vec3& forward,
                                         const glm::vec3& sunDirection) {
    glm::vec3 flat(forward.x, 0.0f, forward.z);
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : glm::vec3(0, 0, 1);
    const glm::vec3 centre(eye.x + flat.x * Ahead, 0.0f, eye.z + flat.z * Ahead);
    const glm::vec3 along =
        glm::length(sunDirection) > 1e-4f ? glm::normalize(sunDirection) : glm::vec3(0, -1, 0);
    const glm::vec3 up = std::abs(along.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - along * Back, centre, up);
    // Whole texels: the centre's place in the light's view snaps to the map's grid.
    const float texel = 2.0f * Radius / static_cast<float>(Size);
    const glm::vec4 origin = view * glm::vec4(centre, 1.0f);
    const glm::vec2 snap = glm::vec2(origin) - glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0.0f)) * view;
    return glm::ortho(-Radius, Radius, -Radius, Radius, 0.0f, Depth) * view;
}

void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, Size, Size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

} // namespace Engine
