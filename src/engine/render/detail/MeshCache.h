#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/GlApi.h"
#include "engine/render/detail/PrimitiveMesh.h"

#include <array>
#include <cstddef>
#include <glm/glm.hpp>

namespace Engine {

// One mesh drawn once: its placement and look as the mesh shader reads them, per instance.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    // x: how far each half of a round mesh moves out along y (a capsule's straight part), y: 1 if unlit.
    glm::vec2 shape;
};
// Compared byte for byte to skip an upload of what is there already, so it must have no padding.
static_assert(sizeof(MeshInstance) == sizeof(float) * (16 + 9 + 4 + 2));

// Where the mesh shader reads its inputs: per vertex, then per instance.
namespace MeshAttribute {
constexpr GLuint Position = 0;
constexpr GLuint Normal = 1;
constexpr GLuint Side = 2;
constexpr GLuint Model = 3;        // four columns
constexpr GLuint NormalMatrix = 7; // three columns
constexpr GLuint Color = 10;
constexpr GLuint Shape = 11;
} // namespace MeshAttribute

// The primitive meshes on the GPU, each a unit mesh scaled to size when drawn; the round kinds in
// several details. Spheres and capsules share their meshes: a capsule is the sphere with its halves
// moved apart, in steps of 0.05 of its diameter.
class MeshCache {
public:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    // How a MeshRenderer's size is drawn from its kind's unit mesh.
    struct Sizing {
        // Scale from the unit mesh to the size.
        glm::vec3 scale;
        // Half the unit mesh's extent, before the scale.
        glm::vec3 unitHalf;
        // How far each half of a round mesh moves out (MeshInstance::shape.x).
        float lift;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    static Sizing Size(MeshKind kind, const glm::vec3& size);
    // Every unit mesh has a slot, one per kind and detail (spheres and capsules share theirs).
    static constexpr size_t SlotCount = (static_cast<size_t>(MeshKind::Plane) + 1) * RoundDetails;
    // The slot of a kind; `detail` (0 to RoundDetails - 1) applies to the round kinds.
    static size_t Slot(MeshKind kind, int detail);
    // Whether a kind comes in details: spheres, capsules, cylinders and cones.
    static bool IsRound(MeshKind kind);
    const GpuMesh& Get(size_t slot);
    // Points the per-instance inputs of the bound vertex array at the bound array buffer, from the
    // instance `first` on.
    static void PointInstances(size_t first);

private:
    std::array<GpuMesh, SlotCount> _meshes{};
};

} // namespace Engine
