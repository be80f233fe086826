#pragma once

#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// A triangle list made in code: the primitive shapes every visible thing of the game is built from.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// The mesh of a primitive of full extent `size`, centred on the origin (see MeshRenderer for the
// shapes). Capsules are built at their real proportions, so their ends stay round.
MeshData BuildPrimitive(MeshKind kind, const glm::vec3& size);

} // namespace Engine
