#include "engine/ui/Canvas.h"

#include "engine/core/Services.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <typeinfo>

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
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    const glm::vec2 ratio = ScreenOf(*this) / reference;
    return std::min(ratio.x, ratio.y);
}

void Canvas::EngineCreated() {
    GetScene().Enlist(*this, typeid(Canvas));
}

void Canvas::EngineRemoved() {
    GetScene().Delist(*this, typeid(Canvas));
}

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Behaviour* behaviour : scene.Enlisted(typeid(Canvas)))
        if (behaviour->ActiveInScene())
            canvases.push_back(static_cast<Canvas*>(behaviour));
    // Scene order first (behaviour order within one object), so that equal sortOrders keep it.
    std::sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        if (&a->Object() != &b->Object())
            return scene.ComesBefore(a->Object(), b->Object());
        const auto& list = a->Object().Behaviours();
        for (const auto& behaviour : list)
            if (behaviour.get() == a || behaviour.get() == b)
                return behaviour.get() == a;
        return false;
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

} // namespace Engine
