/*
 * Places the 9:16 picture in a drawable and maps window points onto it. The rectangle from
 * Letterbox is what WindowToGame and OnPicture expect.
 */
#include "engine/app/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// For 1920x1080, 1920*16 exceeds 1080*9, so the width becomes 607.5 rounded to 608 and the origin
// (656, 0).
ViewportRect Letterbox(glm::ivec2 drawable) {
    // A minimum of one pixel keeps an empty drawable from giving an empty picture.
    drawable = glm::max(drawable, glm::ivec2(1));
    glm::ivec2 size = drawable;
    // Compared in integers so that an exact 9:16 drawable gets no bars from rounding.
    if (int64_t{drawable.x} * PictureAspect.y > int64_t{drawable.y} * PictureAspect.x)
        size.x = static_cast<int>(std::lround(double(drawable.y) * PictureAspect.x / PictureAspect.y));
    else
        size.y = static_cast<int>(std::lround(double(drawable.x) * PictureAspect.y / PictureAspect.x));
    size = glm::clamp(size, glm::ivec2(1), drawable);
    return {(drawable - size) / 2, size};
}

glm::vec2 WindowToGame(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawable,
                       const ViewportRect& picture) {
    const glm::vec2 density = glm::vec2(drawable) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
    const glm::vec2 pixels = windowPoint * density;
    // Subtracting from the drawable's height turns y upwards before the bar is taken off.
    return {pixels.x - float(picture.origin.x), float(drawable.y) - pixels.y - float(picture.origin.y)};
}

bool OnPicture(glm::vec2 gamePoint, const ViewportRect& picture) {
    return gamePoint.x >= 0.0f && gamePoint.y >= 0.0f && gamePoint.x <= float(picture.size.x) &&
           gamePoint.y <= float(picture.size.y);
}

} // namespace Engine
