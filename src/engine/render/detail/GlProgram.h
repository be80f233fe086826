#pragma once

#include "engine/render/RenderStats.h"
#include "engine/render/detail/GlApi.h"

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// One linked shader program. Sources are the bodies only; the version line of the current context's
// shading language (GLSL ES 3.00 or GLSL 3.30) is added here. Its uniforms' locations are read once,
// at link; every value set is counted in the stats given.
class GlProgram {
public:
    GlProgram(const char* vertexBody, const char* fragmentBody, RenderStats* stats = nullptr);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool IsValid() const { return _id != 0; }
    void Use() const { glUseProgram(_id); }
    // A uniform's location, or -1 (which setting ignores) when the program has none of that name.
    GLint Location(std::string_view name) const;
    void Set(GLint location, float value) const;
    void Set(GLint location, const glm::vec2& value) const;
    void Set(GLint location, const glm::vec3& value) const;
    void Set(GLint location, const glm::vec4& value) const;
    void Set(GLint location, const glm::mat4& value) const;
    void Set(GLint location, int value) const;

private:
    void ReadUniforms();
    void Count() const;

    GLuint _id = 0;
    RenderStats* _stats;
    std::vector<std::pair<std::string, GLint>> _uniforms;
};

} // namespace Engine
