// A browser page always has its canvas to draw on (Display.cpp: a desktop's display).
#include "engine/app/WindowSettings.h"

namespace Engine {

bool DisplayAvailable() {
    return true;
}

} // namespace Engine
