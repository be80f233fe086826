#pragma once

#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Collider;
class SceneObject;

// One point where two colliders touch: on the struck surface, with that surface's normal pointing
// towards the receiver.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// What a body (or a static collider) struck, seen from the receiver's side.
struct Contact {
    // The struck body's object, or the struck collider's own object when it belongs to no body.
    Ref<SceneObject> object;
    Ref<Collider> collider;
    // Never empty.
    std::vector<ContactPoint> points;
};

} // namespace Engine
