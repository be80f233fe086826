#pragma once

#include "core/EntityView.h"

namespace Prairie {

// An explosive prop: a hit sets off every explosive within `range`, and each blast kills the enemies
// within its own range.
class ExplosivesView : public EntityView {
public:
    float range = 3.0f;
};

} // namespace Prairie
