/*
 * Fills the SdlLibrary table with functions looked up by name in SDL, so that the program can call
 * SDL through pointers. The first OpenSdl call hands BindOnce a file name and a lambda; BindOnce
 * opens the library, runs the lambda over an empty table and keeps the result for later calls. The
 * table is handed out only when no lookup left an error, so a caller with a non-null result can
 * use every member without testing it.
 */
#include "engine/platform/SdlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace Engine::Platform {

// A failure is kept as well: later calls return nullptr with the same message and do not try
// again. `error` is left untouched on success, so test the returned pointer and not the text. The
// table is static; callers must not free it.
const SdlLibrary* OpenSdl(std::string& error) {
    // SDL 2's stable library name on Linux.
    return BindOnce<SdlLibrary>(
        "libSDL2-2.0.so.0",
        [](SharedLibrary& library, SdlLibrary& calls) {
            // Each name must match its member exactly. Bind casts whatever it finds to the
            // member's type, so the compiler cannot notice a name paired with the wrong member.
            library.Bind("SDL_GetError", calls.SDL_GetError);
            library.Bind("SDL_getenv", calls.SDL_getenv);
            library.Bind("SDL_InitSubSystem", calls.SDL_InitSubSystem);
            library.Bind("SDL_QuitSubSystem", calls.SDL_QuitSubSystem);
            library.Bind("SDL_GetCurrentVideoDriver", calls.SDL_GetCurrentVideoDriver);
            library.Bind("SDL_GetNumVideoDisplays", calls.SDL_GetNumVideoDisplays);
            library.Bind("SDL_GetDisplayUsableBounds", calls.SDL_GetDisplayUsableBounds);
            library.Bind("SDL_CreateWindow", calls.SDL_CreateWindow);
            library.Bind("SDL_DestroyWindow", calls.SDL_DestroyWindow);
            library.Bind("SDL_SetWindowFullscreen", calls.SDL_SetWindowFullscreen);
            library.Bind("SDL_GetWindowSize", calls.SDL_GetWindowSize);
            library.Bind("SDL_GetWindowPosition", calls.SDL_GetWindowPosition);
            library.Bind("SDL_GetWindowDisplayMode", calls.SDL_GetWindowDisplayMode);
            library.Bind("SDL_PollEvent", calls.SDL_PollEvent);
            library.Bind("SDL_WaitEventTimeout", calls.SDL_WaitEventTimeout);
            library.Bind("SDL_GL_ResetAttributes", calls.SDL_GL_ResetAttributes);
            library.Bind("SDL_GL_SetAttribute", calls.SDL_GL_SetAttribute);
            library.Bind("SDL_GL_CreateContext", calls.SDL_GL_CreateContext);
            library.Bind("SDL_GL_DeleteContext", calls.SDL_GL_DeleteContext);
            library.Bind("SDL_GL_MakeCurrent", calls.SDL_GL_MakeCurrent);
            library.Bind("SDL_GL_SetSwapInterval", calls.SDL_GL_SetSwapInterval);
            library.Bind("SDL_GL_GetDrawableSize", calls.SDL_GL_GetDrawableSize);
            library.Bind("SDL_GL_SwapWindow", calls.SDL_GL_SwapWindow);
            library.Bind("SDL_RWFromConstMem", calls.SDL_RWFromConstMem);
            // SDL_LoadWAV itself is a macro over this function, so there is no symbol of that name
            // to look up.
            library.Bind("SDL_LoadWAV_RW", calls.SDL_LoadWAV_RW);
            library.Bind("SDL_FreeWAV", calls.SDL_FreeWAV);
            library.Bind("SDL_BuildAudioCVT", calls.SDL_BuildAudioCVT);
            library.Bind("SDL_ConvertAudio", calls.SDL_ConvertAudio);
            library.Bind("SDL_NumJoysticks", calls.SDL_NumJoysticks);
            library.Bind("SDL_IsGameController", calls.SDL_IsGameController);
            library.Bind("SDL_GameControllerOpen", calls.SDL_GameControllerOpen);
            library.Bind("SDL_GameControllerClose", calls.SDL_GameControllerClose);
            library.Bind("SDL_GameControllerGetAttached", calls.SDL_GameControllerGetAttached);
            // A single missing call makes OpenSdl fail as a whole, even for callers that would not
            // use it. A call added here also needs its member in SdlLibrary and its row in
            // SharedLibraryWeb.cpp.
            library.Bind("SDL_GameControllerRumble", calls.SDL_GameControllerRumble);
        },
        error);
}

} // namespace Engine::Platform
