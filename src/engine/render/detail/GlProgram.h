#pragma once

#include "engine/render/detail/GlApi.h"

#include <glm/glm.hpp>

namespace Engine {

// One linked shader program. Sources are the bodies only; the version line of the current context's
// shading language (GLSL ES 3.00 or GLSL 3.30) is added here.
class GlProgram {
public:
    GlProgram(const char* vertexBody, const char* fragmentBody);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool IsValid() const { return _id != 0; }
    void Use() const { glUseProgram(_id); }
    void Set(const char* name, float value) const;
    void Set(const char* name, const glm::vec2& value) const;
    void Set(const char* name, const glm::vec3& value) const;
    void Set(const char* name, const glm::vec4& value) const;
    void Set(const char* name, const glm::mat3& value) const;
    void Set(const char* name, const glm::mat4& value) const;
    void Set(const char* name, int value) const;

private:
    GLuint _id = 0;
};

} // namespace Engine
