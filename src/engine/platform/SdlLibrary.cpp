#include "engine/platform/SdlLibrary.h"

#include <dlfcn.h>

namespace Engine::Platform {

namespace {

// SDL 2's stable library name on Linux.
constexpr const char* SdlFile = "libSDL2-2.0.so.0";

template <class Function> void Bind(void* library, const char* name, Function& call, std::string& missing) {
    call = reinterpret_cast<Function>(dlsym(library, name));
    if (!call && missing.empty())
        missing = name;
}

struct Opened {
    SdlLibrary calls;
    std::string error;
};

Opened Open() {
    Opened opened;
    void* library = dlopen(SdlFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        opened.error = std::string("cannot load SDL: ") + (reason ? reason : SdlFile);
        return opened;
    }
    SdlLibrary& sdl = opened.calls;
    std::string missing;
    Bind(library, "SDL_GetError", sdl.SDL_GetError, missing);
    Bind(library, "SDL_getenv", sdl.SDL_getenv, missing);
    Bind(library, "SDL_InitSubSystem", sdl.SDL_InitSubSystem, missing);
    Bind(library, "SDL_QuitSubSystem", sdl.SDL_QuitSubSystem, missing);
    Bind(library, "SDL_GetCurrentVideoDriver", sdl.SDL_GetCurrentVideoDriver, missing);
    Bind(library, "SDL_GetNumVideoDisplays", sdl.SDL_GetNumVideoDisplays, missing);
    Bind(library, "SDL_GetDisplayUsableBounds", sdl.SDL_GetDisplayUsableBounds, missing);
    Bind(library, "SDL_CreateWindow", sdl.SDL_CreateWindow, missing);
    Bind(library, "SDL_DestroyWindow", sdl.SDL_DestroyWindow, missing);
    Bind(library, "SDL_SetWindowFullscreen", sdl.SDL_SetWindowFullscreen, missing);
    Bind(library, "SDL_GetWindowSize", sdl.SDL_GetWindowSize, missing);
    Bind(library, "SDL_GetWindowPosition", sdl.SDL_GetWindowPosition, missing);
    Bind(library, "SDL_GetWindowDisplayMode", sdl.SDL_GetWindowDisplayMode, missing);
    Bind(library, "SDL_PollEvent", sdl.SDL_PollEvent, missing);
    Bind(library, "SDL_WaitEventTimeout", sdl.SDL_WaitEventTimeout, missing);
    Bind(library, "SDL_GL_ResetAttributes", sdl.SDL_GL_ResetAttributes, missing);
    Bind(library, "SDL_GL_SetAttribute", sdl.SDL_GL_SetAttribute, missing);
    Bind(library, "SDL_GL_CreateContext", sdl.SDL_GL_CreateContext, missing);
    Bind(library, "SDL_GL_DeleteContext", sdl.SDL_GL_DeleteContext, missing);
    Bind(library, "SDL_GL_MakeCurrent", sdl.SDL_GL_MakeCurrent, missing);
    Bind(library, "SDL_GL_SetSwapInterval", sdl.SDL_GL_SetSwapInterval, missing);
    Bind(library, "SDL_GL_GetDrawableSize", sdl.SDL_GL_GetDrawableSize, missing);
    Bind(library, "SDL_GL_SwapWindow", sdl.SDL_GL_SwapWindow, missing);
    Bind(library, "SDL_RWFromConstMem", sdl.SDL_RWFromConstMem, missing);
    Bind(library, "SDL_LoadWAV_RW", sdl.SDL_LoadWAV_RW, missing);
    Bind(library, "SDL_FreeWAV", sdl.SDL_FreeWAV, missing);
    Bind(library, "SDL_BuildAudioCVT", sdl.SDL_BuildAudioCVT, missing);
    Bind(library, "SDL_ConvertAudio", sdl.SDL_ConvertAudio, missing);
    if (!missing.empty())
        opened.error = std::string("cannot load SDL: ") + SdlFile + " has no " + missing;
    // The library stays loaded for the process: SDL keeps threads and handlers of its own.
    return opened;
}

} // namespace

const SdlLibrary* OpenSdl(std::string& error) {
    static const Opened opened = Open();
    if (!opened.error.empty()) {
        error = opened.error;
        return nullptr;
    }
    return &opened.calls;
}

} // namespace Engine::Platform
