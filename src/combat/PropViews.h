#pragma once

#include "core/EntityView.h"
#include "core/PropKinds.h"

namespace Prairie {

// The view of one kind of breakable scenery (see PropKinds), on the scene object that goes when the
// prop breaks.
template <size_t Kind> class PropView : public EntityView {};

} // namespace Prairie
