/*
 * Sends rumble requests to a game controller through SDL functions that are looked up at run time.
 * The constructor decides once whether rumble can work, and the other methods rely on that flag
 * before they touch SDL. The controller is looked for on each rumble, not at startup, so one
 * plugged in later is still found.
 */
#include "engine/app/ControllerRumble.h"

#include "engine/core/Services.h"
#include "engine/platform/SdlLibrary.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Engine {

namespace {

const Platform::SdlLibrary* Sdl() {
    std::string error;
    const Platform::SdlLibrary* sdl = Platform::OpenSdl(error);
    // Checked together here, so the code below calls these entry points without testing them
    // again.
    if (!sdl || !sdl->SDL_GameControllerRumble || !sdl->SDL_NumJoysticks || !sdl->SDL_IsGameController ||
        !sdl->SDL_GameControllerOpen || !sdl->SDL_GameControllerClose || !sdl->SDL_GameControllerGetAttached)
        return nullptr;
    return sdl;
}

} // namespace

ControllerRumble& ControllerRumble::Install(ModuleHost& host) {
    auto& module = static_cast<ControllerRumble&>(host.AddModule(std::make_unique<ControllerRumble>()));
    host.GetServices().haptics = &module;
    return module;
}

ControllerRumble::ControllerRumble() {
    const Platform::SdlLibrary* sdl = Sdl();
    // True only when the subsystem was started, so the destructor's quit stays paired with this
    // init.
    _available = sdl && sdl->SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerRumble::~ControllerRumble() {
    if (!_available)
        return;
    const Platform::SdlLibrary* sdl = Sdl();
    // The handle has to be closed while its subsystem is still running.
    if (_controller)
        sdl->SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
    sdl->SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void* ControllerRumble::FindController() {
    const Platform::SdlLibrary* sdl = Sdl();
    auto* open = static_cast<SDL_GameController*>(_controller);
    if (open && sdl->SDL_GameControllerGetAttached(open))
        return open;
    if (open)
        sdl->SDL_GameControllerClose(open);
    _controller = nullptr;
    // An index that fails to open leaves the handle null, so the search moves on to the next one.
    for (int i = 0; i < sdl->SDL_NumJoysticks() && !_controller; ++i)
        if (sdl->SDL_IsGameController(i))
            _controller = sdl->SDL_GameControllerOpen(i);
    return _controller;
}

void ControllerRumble::Rumble(float strength, float seconds) {
    if (!_available || seconds <= 0.0f)
        return;
    auto* controller = static_cast<SDL_GameController*>(FindController());
    if (!controller)
        return;
    // Clamping keeps the product within 16 bits: 0.5 gives 32768, and 16384 for the high motor.
    const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
    const auto milliseconds = static_cast<Uint32>(std::lround(seconds * 1000.0f));
    // The low-frequency motor carries the weight of a blast, the high one the snap of a hit.
    Sdl()->SDL_GameControllerRumble(controller, level, static_cast<Uint16>(level / 2), milliseconds);
}

} // namespace Engine
