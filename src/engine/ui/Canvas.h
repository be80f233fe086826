#pragma once

#include "engine/render/ScreenPainter.h"
#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Scene;

// The root of one UI tree. Layouts are authored in reference pixels (540x960, the portrait phone the
// game is laid out for) and scaled uniformly to the screen, so offsets keep their proportions.
// Canvases draw in ascending sortOrder, ties in scene order; later ones are on top.
class Canvas : public Behaviour {
public:
    glm::vec2 referenceResolution{540.0f, 960.0f};
    int sortOrder = 0;

    // The whole screen in pixels.
    ScreenRect Rect() const;
    // Screen pixels per reference pixel.
    float Scale() const;
};

// The canvases active in the scene, in drawing order: by sortOrder, ties in scene order.
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene);

} // namespace Engine
