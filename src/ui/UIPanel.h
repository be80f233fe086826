#pragma once

#include "engine/scene/Behaviour.h"

namespace Prairie::UI {

// The root of one panel of the screen layout; shows or hides the whole panel.
class UIPanel : public Engine::Behaviour {
public:
    void Show(bool state);
};

// The tutorial's panel.
class TutorialPanel : public UIPanel {};

} // namespace Prairie::UI
