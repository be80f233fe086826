// The web build links SDL and OpenAL into the program (there is no system library to open), so a
// "library" is the table of the linked calls the engine asks for by name.
#include "engine/platform/SharedLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL2/SDL.h>
#include <cstring>

namespace Engine::Platform {

namespace {

// Pairs the name passed to Bind with the linked function's address. Functions of different
// signatures share one table, so their types are erased here and restored by Bind's cast to the
// type of the member it fills. The row and the member must therefore mean the same function: in
// WebAssembly a call through a pointer of the wrong signature traps.
struct LinkedCall {
    // Compared by content and case, so it must be spelled just as in the Bind call. The rows use
    // string literals, which live as long as the program.
    const char* name;
    // Taking the address makes the linker include the function, so a row for a function that is
    // not linked in fails the build, whereas a row left out shows only when the table is bound.
    void* address;
};

// Every call SdlLibrary.cpp and the audio module's OpenAlLibrary.cpp bind.
const LinkedCall LinkedCalls[] = {
    {"SDL_GetError", reinterpret_cast<void*>(&::SDL_GetError)},
    {"SDL_getenv", reinterpret_cast<void*>(&::SDL_getenv)},
    {"SDL_InitSubSystem", reinterpret_cast<void*>(&::SDL_InitSubSystem)},
    {"SDL_QuitSubSystem", reinterpret_cast<void*>(&::SDL_QuitSubSystem)},
    {"SDL_GetCurrentVideoDriver", reinterpret_cast<void*>(&::SDL_GetCurrentVideoDriver)},
    {"SDL_GetNumVideoDisplays", reinterpret_cast<void*>(&::SDL_GetNumVideoDisplays)},
    {"SDL_GetDisplayUsableBounds", reinterpret_cast<void*>(&::SDL_GetDisplayUsableBounds)},
    {"SDL_CreateWindow", reinterpret_cast<void*>(&::SDL_CreateWindow)},
    {"SDL_DestroyWindow", reinterpret_cast<void*>(&::SDL_DestroyWindow)},
    {"SDL_SetWindowFullscreen", reinterpret_cast<void*>(&::SDL_SetWindowFullscreen)},
    {"SDL_GetWindowSize", reinterpret_cast<void*>(&::SDL_GetWindowSize)},
    {"SDL_GetWindowPosition", reinterpret_cast<void*>(&::SDL_GetWindowPosition)},
    {"SDL_GetWindowDisplayMode", reinterpret_cast<void*>(&::SDL_GetWindowDisplayMode)},
    {"SDL_PollEvent", reinterpret_cast<void*>(&::SDL_PollEvent)},
    {"SDL_WaitEventTimeout", reinterpret_cast<void*>(&::SDL_WaitEventTimeout)},
    {"SDL_GL_ResetAttributes", reinterpret_cast<void*>(&::SDL_GL_ResetAttributes)},
    {"SDL_GL_SetAttribute", reinterpret_cast<void*>(&::SDL_GL_SetAttribute)},
    {"SDL_GL_CreateContext", reinterpret_cast<void*>(&::SDL_GL_CreateContext)},
    {"SDL_GL_DeleteContext", reinterpret_cast<void*>(&::SDL_GL_DeleteContext)},
    {"SDL_GL_MakeCurrent", reinterpret_cast<void*>(&::SDL_GL_MakeCurrent)},
    {"SDL_GL_SetSwapInterval", reinterpret_cast<void*>(&::SDL_GL_SetSwapInterval)},
    {"SDL_GL_GetDrawableSize", reinterpret_cast<void*>(&::SDL_GL_GetDrawableSize)},
    {"SDL_GL_SwapWindow", reinterpret_cast<void*>(&::SDL_GL_SwapWindow)},
    {"SDL_RWFromConstMem", reinterpret_cast<void*>(&::SDL_RWFromConstMem)},
    {"SDL_LoadWAV_RW", reinterpret_cast<void*>(&::SDL_LoadWAV_RW)},
    {"SDL_FreeWAV", reinterpret_cast<void*>(&::SDL_FreeWAV)},
    {"SDL_BuildAudioCVT", reinterpret_cast<void*>(&::SDL_BuildAudioCVT)},
    {"SDL_ConvertAudio", reinterpret_cast<void*>(&::SDL_ConvertAudio)},
    {"SDL_NumJoysticks", reinterpret_cast<void*>(&::SDL_NumJoysticks)},
    {"SDL_IsGameController", reinterpret_cast<void*>(&::SDL_IsGameController)},
    {"SDL_GameControllerOpen", reinterpret_cast<void*>(&::SDL_GameControllerOpen)},
    {"SDL_GameControllerClose", reinterpret_cast<void*>(&::SDL_GameControllerClose)},
    {"SDL_GameControllerGetAttached", reinterpret_cast<void*>(&::SDL_GameControllerGetAttached)},
    {"SDL_GameControllerRumble", reinterpret_cast<void*>(&::SDL_GameControllerRumble)},
    {"alBufferData", reinterpret_cast<void*>(&::alBufferData)},
    {"alDeleteBuffers", reinterpret_cast<void*>(&::alDeleteBuffers)},
    {"alDeleteSources", reinterpret_cast<void*>(&::alDeleteSources)},
    {"alDistanceModel", reinterpret_cast<void*>(&::alDistanceModel)},
    {"alGenBuffers", reinterpret_cast<void*>(&::alGenBuffers)},
    {"alGenSources", reinterpret_cast<void*>(&::alGenSources)},
    {"alGetError", reinterpret_cast<void*>(&::alGetError)},
    {"alGetSourcei", reinterpret_cast<void*>(&::alGetSourcei)},
    {"alListenerf", reinterpret_cast<void*>(&::alListenerf)},
    {"alListenerfv", reinterpret_cast<void*>(&::alListenerfv)},
    {"alSource3f", reinterpret_cast<void*>(&::alSource3f)},
    {"alSourcePause", reinterpret_cast<void*>(&::alSourcePause)},
    {"alSourcePlay", reinterpret_cast<void*>(&::alSourcePlay)},
    {"alSourceStop", reinterpret_cast<void*>(&::alSourceStop)},
    {"alSourcef", reinterpret_cast<void*>(&::alSourcef)},
    {"alSourcefv", reinterpret_cast<void*>(&::alSourcefv)},
    {"alSourcei", reinterpret_cast<void*>(&::alSourcei)},
    {"alcCloseDevice", reinterpret_cast<void*>(&::alcCloseDevice)},
    {"alcCreateContext", reinterpret_cast<void*>(&::alcCreateContext)},
    {"alcDestroyContext", reinterpret_cast<void*>(&::alcDestroyContext)},
    {"alcMakeContextCurrent", reinterpret_cast<void*>(&::alcMakeContextCurrent)},
    {"alcOpenDevice", reinterpret_cast<void*>(&::alcOpenDevice)},
};

} // namespace

// Nothing is opened, so this cannot fail: `_handle` stays null, `_error` stays empty, and the file
// name has no part in the lookup. "libSDL2-2.0.so.0" is accepted although no such file exists in a
// browser.
SharedLibrary::SharedLibrary(const char* file) : _file(file) {}

// Looks through the one table for SDL and OpenAL alike, whichever library the object was made for.
// Bind turns the result into a typed pointer.
void* SharedLibrary::Find(const char* name) {
    // A plain scan is enough, since BindOnce binds each set of calls once and callers then use the
    // stored pointers. With two rows of the same name the first would win.
    for (const LinkedCall& call : LinkedCalls)
        if (std::strcmp(call.name, name) == 0)
            return call.address;
    // Only the first missing name is kept. If SDL_FreeWAV and SDL_ConvertAudio both lacked a row,
    // the message would name SDL_FreeWAV, which is bound earlier, and the other would appear only
    // once that row was added.
    if (_error.empty())
        _error = "the web build does not link " + std::string(name) + " (add it to SharedLibraryWeb.cpp)";
    // Bind stores this as an empty pointer and binding carries on with the next name. BindOnce
    // then sees the error text and returns nullptr, so the incomplete table does not reach a
    // caller.
    return nullptr;
}

} // namespace Engine::Platform
