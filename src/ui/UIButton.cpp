/*
 * Turns pointer events into colour changes and calls: entering and leaving share one tint step,
 * and a click runs the bound call list with the type registry from the services.
 */
#include "ui/UIButton.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Prairie::UI {

void UIButton::Register(Engine::TypeRegistry& types) {
    types.Behaviour<UIButton>("UIButton")
        .Field("clicked", &UIButton::clicked)
        .Field("_image", &UIButton::_image)
        .Field("_text", &UIButton::_text);
}

void UIButton::OnPointerEnter() {
    Tint({1.0f, 0.0f, 0.0f, 1.0f});
}

void UIButton::OnPointerExit() {
    Tint({0.0f, 0.0f, 0.0f, 1.0f});
}

void UIButton::OnPointerClick() {
    Engine::Invoke(clicked, *GetServices().types);
}

// Both references are checked separately, so a button without an image still recolours its label.
void UIButton::Tint(const glm::vec4& color) {
    if (Engine::Image* image = _image.Get())
        image->color = color;
    if (Engine::Text* text = _text.Get())
        text->color = color;
}

} // namespace Prairie::UI
