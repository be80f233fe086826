// Whether a desktop has a display to open a window on (DisplayWeb.cpp: a browser always does).
#include "engine/app/WindowSettings.h"

#include <cstdlib>

namespace Engine {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace

bool DisplayAvailable() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}

} // namespace Engine
