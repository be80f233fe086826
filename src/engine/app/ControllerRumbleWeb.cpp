// The browser's vibration, where ControllerRumble.cpp rumbles a desktop's game controller: a phone's
// browser vibrates the phone. One motor, so the strength of a rumble becomes how much of its time the
// phone buzzes; a browser or device without vibration ignores the call.
#include "engine/app/ControllerRumble.h"

#include "engine/core/Services.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Engine {

namespace {

EM_JS(void, VibrateDevice, (int onMilliseconds, int offMilliseconds, int repeats), {
    if (typeof navigator != "object" || !navigator.vibrate)
        return;
    const pattern = [];
    for (let i = 0; i < repeats; ++i) {
        pattern.push(onMilliseconds);
        if (offMilliseconds > 0 && i + 1 < repeats)
            pattern.push(offMilliseconds);
    }
    navigator.vibrate(pattern);
});

} // namespace

ControllerRumble& ControllerRumble::Install(ModuleHost& host) {
    auto& module = static_cast<ControllerRumble&>(host.AddModule(std::make_unique<ControllerRumble>()));
    host.GetServices().haptics = &module;
    return module;
}

ControllerRumble::ControllerRumble() {
    _available = true;
}

ControllerRumble::~ControllerRumble() = default;

// No controller to open: the device itself vibrates.
void* ControllerRumble::FindController() {
    return _controller;
}

void ControllerRumble::Rumble(float strength, float seconds) {
    if (!_available || seconds <= 0.0f || strength <= 0.0f)
        return;
    // Buzz in slices of 20 ms: a full-strength rumble is one solid buzz, a weak one mostly pauses.
    constexpr int Slice = 20;
    const int total = std::max(Slice, static_cast<int>(std::lround(seconds * 1000.0f)));
    const float duty = std::clamp(strength, 0.0f, 1.0f);
    if (duty >= 0.99f) {
        VibrateDevice(total, 0, 1);
        return;
    }
    const int on = std::max(1, static_cast<int>(std::lround(Slice * duty)));
    VibrateDevice(on, Slice - on, std::max(1, total / Slice));
}

} // namespace Engine
