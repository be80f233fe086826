#pragma once

#include "engine/anim/Animatable.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

enum class FillDirection { None, Horizontal, Vertical };
// Where a partial fill starts: the left (horizontal) or bottom (vertical) edge, or the opposite one.
enum class FillOrigin { Start, End };

// A coloured rectangle, optionally filled only partly (a charge bar). Animation clips may drive its
// "alpha" (the colour's opacity) and "fillAmount".
class Image : public Graphic, public Animatable {
public:
    float fillAmount = 1.0f;
    FillDirection fillDirection = FillDirection::None;
    FillOrigin fillOrigin = FillOrigin::Start;

    // The part of the rectangle that is drawn: all of it without a fill direction, else the
    // fillAmount (clamped to 0..1) of it measured from the fill origin.
    ScreenRect FilledRect() const;

    void SetAnimatedValue(const std::string& property, float value) override;
};

} // namespace Engine
