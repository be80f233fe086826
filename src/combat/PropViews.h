#pragma once

#include "core/EntityView.h"

// The views of the nine kinds of breakable scenery, each on the scene object that goes when the prop
// breaks.
namespace Prairie {

class BarrelView : public EntityView {};
class CactusView : public EntityView {};
class CartView : public EntityView {};
class CartWheelView : public EntityView {};
class CoffinView : public EntityView {};
class CrateView : public EntityView {};
class FenceView : public EntityView {};
class MessageBoardView : public EntityView {};
class RoadSignView : public EntityView {};

} // namespace Prairie
