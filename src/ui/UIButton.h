#pragma once

#include "engine/assets/CallList.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {
class Image;
class Text;
class TypeRegistry;
} // namespace Engine

namespace Prairie::UI {

// A control that tints its image and label red while the pointer is over it and black when it
// leaves, and calls its layout-bound targets when clicked.
class UIButton : public Engine::Behaviour, public Engine::PointerHandler {
public:
    static void Register(Engine::TypeRegistry& types);

    Engine::CallList clicked;
    // Authored in the layout; either may be left out.
    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Engine::Text> _text;

    void OnPointerEnter() override;
    void OnPointerExit() override;
    void OnPointerClick() override;

private:
    void Tint(const glm::vec4& color);
};

} // namespace Prairie::UI
