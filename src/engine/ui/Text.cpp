/*
 * Builds the style from the label's current fields, converting fontSize to screen pixels.
 */
#include "engine/ui/Text.h"

namespace Engine {

TextStyle Text::Style() const {
    TextStyle style;
    style.size = fontSize * Scale();
    style.color = color;
    style.bold = bold;
    style.align = alignment;
    style.verticalAlign = verticalAlignment;
    return style;
}

} // namespace Engine
