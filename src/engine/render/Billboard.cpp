/*
 * Turns the shape's text into an enum by exact, case-sensitive match; "quad" itself takes the
 * final fallback.
 */
#include "engine/render/Billboard.h"

namespace Engine {

BillboardShape Billboard::Shape() const {
    if (shape == "circle")
        return BillboardShape::Circle;
    if (shape == "tear")
        return BillboardShape::Tear;
    if (shape == "smile")
        return BillboardShape::Smile;
    return BillboardShape::Quad;
}

} // namespace Engine
