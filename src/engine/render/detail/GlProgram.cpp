/*
 * Compiles and links a vertex and fragment body into a GL program, and uploads its uniforms while
 * counting each upload. Uniform locations are read once after linking, so Location searches a list
 * and does not ask GL. Any failure is logged and leaves no program.
 */
#include "engine/render/detail/GlProgram.h"

#include "engine/core/Log.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <string_view>

namespace Engine {

namespace {
// One body serves both: GLSL ES 3.00 and GLSL 3.30 share the language the bodies keep to, bodies
// state their precision as ES needs, and GLSL ES defines GL_ES for the rare line that must differ.
constexpr const char* EsVersionLine = "#version 300 es\n";
constexpr const char* DesktopVersionLine = "#version 330 core\n";

// The version line is passed as a separate first string, because GLSL wants it before everything
// else. Returns 0 on failure, after logging as much of the message as fits.
GLuint Compile(GLenum stage, const char* body) {
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {GlContextIsEs() ? EsVersionLine : DesktopVersionLine, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("shader did not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

bool GlContextIsEs() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES");
}

GlProgram::GlProgram(const char* vertexBody, const char* fragmentBody, RenderStats* stats) : _stats(stats) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexBody);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentBody);
    // If either stage failed, no program is made and no link error is added to the log.
    if (vertex != 0 && fragment != 0) {
        _id = glCreateProgram();
        glAttachShader(_id, vertex);
        glAttachShader(_id, fragment);
        glLinkProgram(_id);
        GLint ok = GL_FALSE;
        glGetProgramiv(_id, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[1024] = {};
            glGetProgramInfoLog(_id, sizeof log, nullptr, log);
            Log::Error(std::string("shader program did not link: ") + log);
            glDeleteProgram(_id);
            _id = 0;
        }
    }
    // GL ignores a 0 here, and a shader still attached lives on until its program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (_id != 0)
        ReadUniforms();
}

// Lists only uniforms the linker kept; one the shaders never use is missing. GL reports an array
// under its first element, as in name[0].
void GlProgram::ReadUniforms() {
    GLint count = 0;
    glGetProgramiv(_id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        char name[256] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_id, static_cast<GLuint>(index), sizeof name, &length, &size, &type, name);
        _uniforms.emplace_back(std::string(name, static_cast<size_t>(length)),
                               glGetUniformLocation(_id, name));
    }
}

// Returns -1 for an unknown name, which the glUniform calls silently ignore.
GLint GlProgram::Location(std::string_view name) const {
    for (const auto& [uniform, location] : _uniforms)
        if (uniform == name)
            return location;
    return -1;
}

// Adds one per call, whatever the size of the value and even for location -1.
void GlProgram::Count() const {
    if (_stats)
        ++_stats->uniformUploads;
}

GlProgram::~GlProgram() {
    glDeleteProgram(_id);
}

// Like the other overloads, this writes to the program in use, so Use must come first.
void GlProgram::Set(GLint location, float value) const {
    glUniform1f(location, value);
    Count();
}

void GlProgram::Set(GLint location, const glm::vec2& value) const {
    glUniform2fv(location, 1, glm::value_ptr(value));
    Count();
}

void GlProgram::Set(GLint location, const glm::vec3& value) const {
    glUniform3fv(location, 1, glm::value_ptr(value));
    Count();
}

void GlProgram::Set(GLint location, const glm::vec4& value) const {
    glUniform4fv(location, 1, glm::value_ptr(value));
    Count();
}

// Not transposed, since glm stores matrices by column as GL does.
void GlProgram::Set(GLint location, const glm::mat4& value) const {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
    Count();
}

// Also sets samplers, where the value is a texture unit.
void GlProgram::Set(GLint location, int value) const {
    glUniform1i(location, value);
    Count();
}

} // namespace Engine
