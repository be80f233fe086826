/*
 * Builds each unit mesh on the GPU the first time its slot is asked for and keeps it until the
 * cache is destroyed. Size turns a renderer's size into scale, bounds and lift, Slot turns kind
 * and detail into an index, and Get fills that slot through BuildPrimitive. The per-vertex inputs
 * are fixed at upload, but the per-instance ones are merely switched on there, so PointInstances
 * must run before a draw, with the vertex array and instance buffer bound. Get and the destructor
 * call GL and need its context current.
 */
#include "engine/render/detail/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Engine {

namespace {
constexpr float CapsuleStep = 0.05f;
// In diameters; anything longer is drawn at this length.
constexpr float LongestCapsule = 20.0f;

void VertexInput(GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
}

// The pointer call records the array buffer bound at that moment, so the instance buffer has to be
// bound first.
void InstanceInput(GLuint index, GLint count, size_t offset) {
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(offset));
}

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
    VertexInput(MeshAttribute::Position, 3, offsetof(MeshVertex, position));
    VertexInput(MeshAttribute::Normal, 3, offsetof(MeshVertex, normal));
    VertexInput(MeshAttribute::Side, 1, offsetof(MeshVertex, side));
    // Locations 3 to 11 step once per instance, not per vertex.
    for (GLuint index = MeshAttribute::Model; index <= MeshAttribute::Shape; ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribDivisor(index, 1);
    }
    // Unbound here so that a later index buffer binding cannot replace this mesh's own.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    return mesh;
}

void Delete(MeshCache::GpuMesh& mesh) {
    if (mesh.vertexArray == 0)
        return;
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
}
} // namespace

MeshCache::~MeshCache() {
    for (GpuMesh& mesh : _meshes)
        Delete(mesh);
}

MeshCache::Sizing MeshCache::Size(MeshKind kind, const glm::vec3& size) {
    const glm::vec3 extent = glm::abs(size);
    Sizing sizing{extent, glm::vec3(0.5f), 0.0f};
    if (kind == MeshKind::Capsule) {
        // The floor keeps the division below finite. A size of (0.5, 1.81, 0.5) has ratio 3.62,
        // rounded to 3.6: unitHalf.y is 1.8, lift 1.3, and the scale of 0.5 makes it 1.8 tall.
        const float diameter = std::max(std::min(extent.x, extent.z), 1e-4f);
        const float ratio = std::clamp(extent.y / diameter, 1.0f, LongestCapsule);
        const float proportion = static_cast<float>(std::lround(ratio / CapsuleStep)) * CapsuleStep;
        // The unit capsule is one across and `proportion` long, its round ends half a unit across.
        sizing.unitHalf.y = proportion * 0.5f;
        sizing.lift = std::max(sizing.unitHalf.y - 0.5f, 0.0f);
        sizing.scale = {extent.x, diameter, extent.z};
    }
    if (kind == MeshKind::Plane) {
        sizing.scale.y = 1.0f; // flat anyway; a zero height must not flatten its normals
        sizing.unitHalf.y = 0.0f;
    }
    return sizing;
}

bool MeshCache::IsRound(MeshKind kind) {
    return kind != MeshKind::Box && kind != MeshKind::Plane;
}

size_t MeshCache::Slot(MeshKind kind, int detail) {
    const MeshKind shared = kind == MeshKind::Capsule ? MeshKind::Sphere : kind;
    const int level = IsRound(kind) ? std::clamp(detail, 0, RoundDetails - 1) : 0;
    // Get undoes this by division: with four details, slot 6 is kind value 1 at detail 2.
    return static_cast<size_t>(shared) * RoundDetails + static_cast<size_t>(level);
}

const MeshCache::GpuMesh& MeshCache::Get(size_t slot) {
    // The array never moves its elements, so callers may keep the address while the cache lives.
    GpuMesh& mesh = _meshes[slot];
    if (mesh.vertexArray == 0)
        mesh = Upload(BuildPrimitive(static_cast<MeshKind>(slot / RoundDetails), glm::vec3(1.0f),
                                     static_cast<int>(slot % RoundDetails)));
    return mesh;
}

void MeshCache::PointInstances(size_t first) {
    // The starting instance goes into the offsets: an instance takes 124 bytes, so `first` = 3
    // starts at byte 372.
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column)
        InstanceInput(MeshAttribute::Model + column, 4,
                      base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
    for (GLuint column = 0; column < 3; ++column)
        InstanceInput(MeshAttribute::NormalMatrix + column, 3,
                      base + offsetof(MeshInstance, normalMatrix) + column * sizeof(glm::vec3));
    InstanceInput(MeshAttribute::Color, 4, base + offsetof(MeshInstance, color));
    InstanceInput(MeshAttribute::Shape, 2, base + offsetof(MeshInstance, shape));
}

} // namespace Engine
