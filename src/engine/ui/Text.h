#pragma once

#include "engine/render/ScreenPainter.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

// A label: DejaVu Sans at fontSize reference pixels (scaled with the canvas), wrapped at the
// rectangle's width and aligned inside it.
class Text : public Graphic {
public:
    std::string text;
    float fontSize = 32.0f;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;

    // The style the renderer draws it with: line height in screen pixels, colour and alignment.
    TextStyle Style() const;
};

} // namespace Engine
