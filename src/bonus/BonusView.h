#pragma once

#include "core/EntityView.h"

namespace Prairie {

// A bonus marker placed in a level layout.
class BonusView : public EntityView {};

} // namespace Prairie
