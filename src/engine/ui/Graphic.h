#pragma once

#include "engine/render/ScreenPainter.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

// A widget that is drawn: an image or a text. A raycast target takes the pointer, so the pointer over
// it counts as over the UI and events go to it (or to the nearest handler above it).
class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // The widget's rectangle on the screen, in pixels from the bottom-left.
    ScreenRect Rect() const;
    // Screen pixels per reference pixel of the canvas it belongs to (1 outside a canvas).
    float Scale() const;
};

} // namespace Engine
