/*
 * Cuts an image's rectangle down to its filled part and lets animation set its opacity and fill by
 * name; other names are ignored.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace Engine {

ScreenRect Image::FilledRect() const {
    ScreenRect rect = Rect();
    if (fillDirection == FillDirection::None)
        return rect;
    const int axis = fillDirection == FillDirection::Horizontal ? 0 : 1;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // A rectangle from x 100 to 300 with fillAmount 0.25 gives 50: Start keeps 100 to 150, End 250
    // to 300.
    const float length = (rect.max[axis] - rect.min[axis]) * amount;
    if (fillOrigin == FillOrigin::Start)
        rect.max[axis] = rect.min[axis] + length;
    else
        rect.min[axis] = rect.max[axis] - length;
    return rect;
}

void Image::SetAnimatedValue(const std::string& property, float value) {
    if (property == "alpha")
        color.a = value;
    else if (property == "fillAmount")
        fillAmount = value;
}

} // namespace Engine
