/*
 * Keeps an offscreen framebuffer whose storage is allocated on the first Bind and reused while the
 * size holds. Drawing goes between Bind and BlitTo, which leaves the default framebuffer bound but
 * the viewport as Bind set it.
 */
#include "engine/render/detail/SceneTarget.h"

namespace Engine {

SceneTarget::~SceneTarget() {
    Release();
}

void SceneTarget::Release() {
    // GL ignores the name 0, so releasing twice or before any Bind is harmless.
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteRenderbuffers(1, &_color);
    glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _color = _depth = 0;
    _size = glm::ivec2(0);
}

void SceneTarget::Bind(glm::ivec2 size) {
    // A size of (0, 300) becomes (1, 300), so it never equals the released state's (0, 0) and the
    // first Bind always allocates.
    size = glm::max(size, glm::ivec2(1));
    if (size != _size) {
        Release();
        // Set after Release, which zeroes it.
        _size = size;
        glGenRenderbuffers(1, &_color);
        glBindRenderbuffer(GL_RENDERBUFFER, _color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glGenFramebuffers(1, &_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size.x, _size.y);
}

void SceneTarget::BlitTo(glm::ivec2 origin, glm::ivec2 size) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only: GL allows linear filtering for no depth blit.
    glBlitFramebuffer(0, 0, _size.x, _size.y, origin.x, origin.y, origin.x + size.x, origin.y + size.y,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace Engine
