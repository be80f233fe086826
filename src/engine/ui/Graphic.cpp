/*
 * Works out a widget's rectangle and scale from its place in the tree on every call.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace Engine {

ScreenRect Graphic::Rect() const {
    return ScreenRectOf(Object());
}

float Graphic::Scale() const {
    const Canvas* canvas = CanvasOf(Object());
    return canvas ? canvas->Scale() : 1.0f;
}

} // namespace Engine
