#pragma once

#include "engine/render/ScreenPainter.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

class Canvas;
class SceneObject;

// Places a widget inside its parent's rectangle: anchors are fractions (0..1) of the parent's
// rectangle, offsets are reference pixels (scaled by the canvas) added to the anchored corners.
// The defaults fill the parent.
class UiRect : public Behaviour {
public:
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    glm::vec2 offsetMin{0.0f};
    glm::vec2 offsetMax{0.0f};

    // This widget's rectangle on the screen, in pixels from the bottom-left.
    ScreenRect Rect() const;
    // The rectangle it takes inside `parent` on a canvas of `scale`.
    ScreenRect PlaceIn(const ScreenRect& parent, float scale) const;
};

// The rectangle an object of a UI tree covers: a canvas covers the screen, an object with a UiRect is
// placed inside its parent's rectangle, any other object covers its parent's rectangle.
ScreenRect ScreenRectOf(const SceneObject& object);
// The canvas an object belongs to (the nearest one at or above it), or nullptr.
Canvas* CanvasOf(const SceneObject& object);
bool Contains(const ScreenRect& rect, glm::vec2 point);

} // namespace Engine
