#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Engine {

struct DecalSettings;

// Places hit marks on the parts of a body: the colliders on this object and below it.
class DecalProjector : public Behaviour {
public:
    // Marks the part struck at `point` when coming along `direction` (a zero direction takes the part
    // nearest to the point); the mark then moves with that part.
    void Project(const DecalSettings& settings, const glm::vec3& point, const glm::vec3& direction);
};

} // namespace Engine
