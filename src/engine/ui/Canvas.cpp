#include "engine/ui/Canvas.h"

#include "engine/core/Services.h"
#include "engine/input/Input.h"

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
    const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.0f));
    const glm::vec2 ratio = ScreenOf(*this) / reference;
    return std::min(ratio.x, ratio.y);
}

} // namespace Engine
