/* Counts what a run of the game asks of OpenGL, frame by frame, by standing in front of the system's GL
 * library (LD_PRELOAD) and passing every call on. scripts/bench builds it and runs windowed levels
 * under it, so that any commit's renderer is measured the same way, whatever it reports itself.
 *
 * A frame ends where the next one clears the window's depth buffer (a clear of another framebuffer,
 * a shadow map's, is part of the frame; a shadow map drawn before the window's clear is counted with
 * the frame before, which differs from its own by one frame's motion). At exit the counts go to the
 * file named by GL_CALL_COUNTER_OUT as one JSON object: frames, then for each count the most of any
 * frame and the mean per frame. Triangles count the triangle lists drawn (vertices / 3, times
 * instances). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

typedef unsigned int GLenum;
typedef unsigned int GLbitfield;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef long GLsizeiptr;
typedef long GLintptr;
typedef float GLfloat;
typedef unsigned char GLboolean;

#define GL_TRIANGLES 0x0004
#define GL_DEPTH_BUFFER_BIT 0x00000100
#define GL_FRAMEBUFFER 0x8D40
#define GL_DRAW_FRAMEBUFFER 0x8CA9

enum { Draws, Triangles, UniformUploads, UniformLookups, BufferUploads, Counts };
static const char* const Names[Counts] = {"draw calls", "triangles", "uniform uploads", "uniform lookups",
                                          "buffer uploads"};

static long long frame[Counts];
static long long most[Counts];
static long long total[Counts];
static long long frames;
/* The framebuffer drawn into: 0 is the window's. */
static GLuint drawFramebuffer;

static void EndFrame(void) {
    int any = 0;
    for (int i = 0; i < Counts; ++i)
        any |= frame[i] != 0;
    if (!any)
        return;
    ++frames;
    for (int i = 0; i < Counts; ++i) {
        if (frame[i] > most[i])
            most[i] = frame[i];
        total[i] += frame[i];
        frame[i] = 0;
    }
}

__attribute__((destructor)) static void Report(void) {
    EndFrame();
    /* A process that drew nothing (a child the game started, which inherits the preload) leaves the
     * drawing process's counts alone. */
    if (frames == 0)
        return;
    const char* path = getenv("GL_CALL_COUNTER_OUT");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out)
        return;
    fprintf(out, "{\"frames\": %lld", frames);
    for (int i = 0; i < Counts; ++i)
        fprintf(out, ", \"most %s\": %lld, \"mean %s\": %.1f", Names[i], most[i], Names[i],
                frames ? (double)total[i] / (double)frames : 0.0);
    fprintf(out, "}\n");
    fclose(out);
}

static void* Next(const char* name) {
    void* real = dlsym(RTLD_NEXT, name);
    if (!real) {
        fprintf(stderr, "gl-call-counter: no %s to pass on to\n", name);
        abort();
    }
    return real;
}

/* The library's own function of this one's name, found on first use. */
#define PASS(name) \
    static __typeof__(&name) real_##name; \
    if (!real_##name) \
        real_##name = (__typeof__(&name))Next(#name);

static void Triangles_(GLenum mode, GLsizei count, GLsizei instances) {
    ++frame[Draws];
    if (mode == GL_TRIANGLES)
        frame[Triangles] += (long long)(count / 3) * instances;
}

void glClear(GLbitfield mask) {
    PASS(glClear);
    if ((mask & GL_DEPTH_BUFFER_BIT) && drawFramebuffer == 0)
        EndFrame();
    real_glClear(mask);
}

void glBindFramebuffer(GLenum target, GLuint framebuffer) {
    PASS(glBindFramebuffer);
    if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER)
        drawFramebuffer = framebuffer;
    real_glBindFramebuffer(target, framebuffer);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    PASS(glDrawArrays);
    Triangles_(mode, count, 1);
    real_glDrawArrays(mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    PASS(glDrawElements);
    Triangles_(mode, count, 1);
    real_glDrawElements(mode, count, type, indices);
}

void glDrawArraysInstanced(GLenum mode, GLint first, GLsizei count, GLsizei instances) {
    PASS(glDrawArraysInstanced);
    Triangles_(mode, count, instances);
    real_glDrawArraysInstanced(mode, first, count, instances);
}

void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices, GLsizei instances) {
    PASS(glDrawElementsInstanced);
    Triangles_(mode, count, instances);
    real_glDrawElementsInstanced(mode, count, type, indices, instances);
}

GLint glGetUniformLocation(GLuint program, const char* name) {
    PASS(glGetUniformLocation);
    ++frame[UniformLookups];
    return real_glGetUniformLocation(program, name);
}

void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    PASS(glBufferData);
    ++frame[BufferUploads];
    real_glBufferData(target, size, data, usage);
}

void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
    PASS(glBufferSubData);
    ++frame[BufferUploads];
    real_glBufferSubData(target, offset, size, data);
}

void glUniform1f(GLint location, GLfloat v) {
    PASS(glUniform1f);
    ++frame[UniformUploads];
    real_glUniform1f(location, v);
}

void glUniform1i(GLint location, GLint v) {
    PASS(glUniform1i);
    ++frame[UniformUploads];
    real_glUniform1i(location, v);
}

#define VECTOR_UNIFORM(name, type) \
    void name(GLint location, GLsizei count, const type* value) { \
        PASS(name); \
        ++frame[UniformUploads]; \
        real_##name(location, count, value); \
    }
VECTOR_UNIFORM(glUniform1fv, GLfloat)
VECTOR_UNIFORM(glUniform2fv, GLfloat)
VECTOR_UNIFORM(glUniform3fv, GLfloat)
VECTOR_UNIFORM(glUniform4fv, GLfloat)
VECTOR_UNIFORM(glUniform1iv, GLint)

#define MATRIX_UNIFORM(name) \
    void name(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) { \
        PASS(name); \
        ++frame[UniformUploads]; \
        real_##name(location, count, transpose, value); \
    }
MATRIX_UNIFORM(glUniformMatrix3fv)
MATRIX_UNIFORM(glUniformMatrix4fv)
