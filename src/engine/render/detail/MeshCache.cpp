/*
 * Builds each primitive mesh on the GPU the first time it is asked for and hands it out again
 * afterwards, with the scale that brings it to the wanted size. Most sizes need only a scaled unit
 * mesh; capsules are also kept by proportion, since stretching one would deform its round ends.
 */
#include "engine/render/detail/MeshCache.h"

#include "engine/render/detail/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Engine {

namespace {
// Capsule height-to-width ratios are rounded to this step, so that nearly equal capsules share a
// mesh. With the limit below, this bounds how many can be built.
constexpr float CapsuleStep = 0.05f;
constexpr float LongestCapsule = 20.0f;

MeshCache::GpuMesh Upload(const MeshData& data) {
    MeshCache::GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // Unbound so that later buffer bindings can't change this mesh: the index buffer binding is
    // part of the vertex array.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    return mesh;
}
} // namespace

MeshCache::~MeshCache() {
    // The context must still be current here.
    for (auto& [key, mesh] : _meshes) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
}

MeshCache::Sized MeshCache::Get(MeshKind kind, const glm::vec3& size) {
    // Negative sizes count as positive, so a size can't mirror a mesh.
    const glm::vec3 extent = glm::abs(size);
    int proportion = 0;
    glm::vec3 unitSize{1.0f};
    glm::vec3 scale = extent;
    if (kind == MeshKind::Capsule) {
        // The floor keeps the division below away from zero.
        const float diameter = std::max(std::min(extent.x, extent.z), 1e-4f);
        const float ratio = std::clamp(extent.y / diameter, 1.0f, LongestCapsule);
        // A size of (0.5, 1.8, 0.5) has ratio 3.6 and proportion 72. The mesh is built 3.6 high
        // and scaled by 0.5, which gives 1.8 again.
        proportion = static_cast<int>(std::lround(ratio / CapsuleStep));
        unitSize = {1.0f, static_cast<float>(proportion) * CapsuleStep, 1.0f};
        scale = {extent.x, diameter, extent.z};
    }
    if (kind == MeshKind::Plane)
        scale.y = 1.0f; // flat anyway; a zero height must not flatten its normals
    // Adds an empty entry only if the key is new, so one lookup serves both cases and the upload
    // happens once.
    auto [at, added] = _meshes.try_emplace({kind, proportion});
    if (added)
        at->second = Upload(BuildPrimitive(kind, unitSize));
    return {&at->second, scale};
}

} // namespace Engine
