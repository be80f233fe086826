/*
 * Exposes RotateSpeed under its authored name and applies it once per frame call; no frame time
 * enters the angle, so the turn rate follows the frame rate.
 */
#include "fx/JustRotator.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneNode.h"

namespace Prairie {

void JustRotator::Register(Engine::TypeRegistry& types) {
    types.Behaviour<JustRotator>("JustRotator").Field("RotateSpeed", &JustRotator::RotateSpeed);
}

void JustRotator::EngineFrame() {
    Node().RotateAroundWorldAxis(Engine::Math::Up, RotateSpeed);
}

} // namespace Prairie
