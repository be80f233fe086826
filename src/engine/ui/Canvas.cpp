/*
 * Derives a canvas's rectangle and scale from the current screen size, or from a default size when
 * there is no input service, and sorts a scene's canvases for drawing.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Engine {

namespace {
glm::vec2 ScreenOf(const Behaviour& behaviour) {
    const Input* input = behaviour.GetServices().input;
    return input ? input->ScreenSize() : Input::DefaultScreenSize;
}
} // namespace

ScreenRect Canvas::Rect() const {
    return {glm::vec2(0.0f), ScreenOf(*this)};
}

float Canvas::Scale() const {
    // Keeps the divisor at 1 or more, so a zero resolution cannot divide by zero.
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    const glm::vec2 ratio = ScreenOf(*this) / reference;
    // The smaller ratio makes the whole reference area fit: 1080x1440 against 540x960 gives 2 and
    // 1.5, so 1.5.
    return std::min(ratio.x, ratio.y);
}

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    // Scene order first, so that equal sortOrders keep it.
    std::vector<Canvas*> canvases = scene.FindByType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

} // namespace Engine
