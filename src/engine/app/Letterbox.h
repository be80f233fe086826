#pragma once

#include "engine/render/Renderer.h"

#include <glm/glm.hpp>

namespace Engine {

// The game's picture is portrait 9:16 whatever the window's shape.
constexpr glm::ivec2 PictureAspect{9, 16};

// The picture inside a drawable of any size: as large as fits, centred, with bars on the sides of a
// wider drawable or above and below in a taller one. Pixels from the bottom-left.
ViewportRect Letterbox(glm::ivec2 drawable);

// A point as the platform reports it (window coordinates, y down; on a high-density screen these
// differ from drawable pixels) in game pixels: from the picture's bottom-left corner, y up.
glm::vec2 WindowToGame(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawable,
                       const ViewportRect& picture);
// Whether a point in game pixels lies on the picture rather than on a bar.
bool OnPicture(glm::vec2 gamePoint, const ViewportRect& picture);

} // namespace Engine
