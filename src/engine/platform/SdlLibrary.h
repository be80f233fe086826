#pragma once

#include <SDL2/SDL.h>
#include <string>

namespace Engine::Platform {

// The SDL calls the engine makes, taken from the library when it is first needed. SDL brings in the
// client libraries of every display and sound server, dozens of them, which a headless run never uses
// and would otherwise load at every start. Members carry SDL's own names.
struct SdlLibrary {
    decltype(&::SDL_GetError) SDL_GetError = nullptr;
    decltype(&::SDL_getenv) SDL_getenv = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_GetCurrentVideoDriver) SDL_GetCurrentVideoDriver = nullptr;
    decltype(&::SDL_GetNumVideoDisplays) SDL_GetNumVideoDisplays = nullptr;
    decltype(&::SDL_GetDisplayUsableBounds) SDL_GetDisplayUsableBounds = nullptr;
    decltype(&::SDL_CreateWindow) SDL_CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) SDL_DestroyWindow = nullptr;
    decltype(&::SDL_SetWindowFullscreen) SDL_SetWindowFullscreen = nullptr;
    decltype(&::SDL_GetWindowSize) SDL_GetWindowSize = nullptr;
    decltype(&::SDL_GetWindowPosition) SDL_GetWindowPosition = nullptr;
    decltype(&::SDL_GetWindowDisplayMode) SDL_GetWindowDisplayMode = nullptr;
    decltype(&::SDL_PollEvent) SDL_PollEvent = nullptr;
    decltype(&::SDL_WaitEventTimeout) SDL_WaitEventTimeout = nullptr;
    decltype(&::SDL_GL_ResetAttributes) SDL_GL_ResetAttributes = nullptr;
    decltype(&::SDL_GL_SetAttribute) SDL_GL_SetAttribute = nullptr;
    decltype(&::SDL_GL_CreateContext) SDL_GL_CreateContext = nullptr;
    decltype(&::SDL_GL_DeleteContext) SDL_GL_DeleteContext = nullptr;
    decltype(&::SDL_GL_MakeCurrent) SDL_GL_MakeCurrent = nullptr;
    decltype(&::SDL_GL_SetSwapInterval) SDL_GL_SetSwapInterval = nullptr;
    decltype(&::SDL_GL_GetDrawableSize) SDL_GL_GetDrawableSize = nullptr;
    decltype(&::SDL_GL_SwapWindow) SDL_GL_SwapWindow = nullptr;
    decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;
    decltype(&::SDL_LoadWAV_RW) SDL_LoadWAV_RW = nullptr;
    decltype(&::SDL_FreeWAV) SDL_FreeWAV = nullptr;
    decltype(&::SDL_BuildAudioCVT) SDL_BuildAudioCVT = nullptr;
    decltype(&::SDL_ConvertAudio) SDL_ConvertAudio = nullptr;
    decltype(&::SDL_NumJoysticks) SDL_NumJoysticks = nullptr;
    decltype(&::SDL_IsGameController) SDL_IsGameController = nullptr;
    decltype(&::SDL_GameControllerOpen) SDL_GameControllerOpen = nullptr;
    decltype(&::SDL_GameControllerClose) SDL_GameControllerClose = nullptr;
    decltype(&::SDL_GameControllerGetAttached) SDL_GameControllerGetAttached = nullptr;
    decltype(&::SDL_GameControllerRumble) SDL_GameControllerRumble = nullptr;
};

// SDL, opened on the first call and kept for the rest of the process; nullptr when it cannot be
// opened or lacks a call, with `error` saying why. Safe to call from any thread.
const SdlLibrary* OpenSdl(std::string& error);

} // namespace Engine::Platform
