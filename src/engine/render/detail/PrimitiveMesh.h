#pragma once

#include "engine/render/MeshRenderer.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // Which half of a round mesh the vertex is on (+1 upper, -1 lower, 0 elsewhere): a capsule's halves
    // are one sphere's, moved apart along y by its straight part.
    float side = 0.0f;
};

// A triangle list made in code: the primitive shapes every visible thing of the game is built from.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// How finely round meshes (spheres, capsules, cylinders, cones) may be made: detail 0 is the full
// look, each further one has fewer segments around (and rings from pole to pole).
constexpr int RoundDetails = 4;
// Segments around a round mesh of that detail.
int RoundSegments(int detail);

// The mesh of a primitive of full extent `size`, centred on the origin (see MeshRenderer for the
// shapes). Capsules are built at their real proportions, so their ends stay round. `detail` makes
// the round kinds coarser (0 to RoundDetails - 1) and leaves boxes and planes alone.
MeshData BuildPrimitive(MeshKind kind, const glm::vec3& size, int detail = 0);

} // namespace Engine
