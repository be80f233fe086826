#pragma once

#include "engine/app/Window.h"

#include <SDL2/SDL.h>
#include <cstdlib>
#include <glm/glm.hpp>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace RenderTests {

// Mesa's drivers keep parts of every context until the process ends, in libraries unloaded by then,
// so the sanitizer build's leak check cannot be told about them by name. While a context lives it looks
// away from what this thread allocates; the renderer's parts that need no GL are leak-checked by the
// headless tests.
class DriverLeakScope {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverLeakScope() {
        __lsan_disable();
    }
    ~DriverLeakScope() {
        __lsan_enable();
    }
#else
    DriverLeakScope() = default;
#endif
    DriverLeakScope(const DriverLeakScope&) = delete;
    DriverLeakScope& operator=(const DriverLeakScope&) = delete;
};

// A hidden window with a GL 3.3 core context (or ES 3.0 when asked), current while the object lives. Without
// a display it uses SDL's offscreen driver (Mesa's software rasteriser); when no context can be made, Ready()
// is false and Error() says why, so tests can skip.
class OffscreenContext {
public:
    explicit OffscreenContext(glm::ivec2 size, bool gles = false) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            _error = SDL_GetError();
            return;
        }
        _video = true;
        Engine::SetContextAttributes(gles);
        _window =
            SDL_CreateWindow("render test", 0, 0, size.x, size.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window) {
            _error = SDL_GetError();
            return;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context)
            _error = SDL_GetError();
    }
    ~OffscreenContext() {
        if (_context)
            SDL_GL_DeleteContext(_context);
        if (_window)
            SDL_DestroyWindow(_window);
        if (_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool Ready() const { return _context != nullptr; }
    const std::string& Error() const { return _error; }

private:
    DriverLeakScope _driverLeaks;
    bool _video = false;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::string _error;
};

} // namespace RenderTests
