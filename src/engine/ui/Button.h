#pragma once

#include "engine/assets/CallList.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

// A control that calls the methods bound in the layout when it is clicked. It takes the pointer over
// its rectangle even without an image.
class Button : public Behaviour, public PointerHandler {
public:
    CallList onClick;

    void OnPointerClick() override;
};

} // namespace Engine
