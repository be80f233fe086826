#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/GlApi.h"

#include <glm/glm.hpp>
#include <map>
#include <utility>

namespace Engine {

// The primitive meshes on the GPU. Most kinds are one unit mesh scaled to size when drawn; capsules
// keep round ends, so there is one per proportion (height over diameter, in steps of 0.05).
class MeshCache {
public:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    // A mesh and the scale that brings it to `size`.
    struct Sized {
        const GpuMesh* mesh;
        glm::vec3 scale;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    Sized Get(MeshKind kind, const glm::vec3& size);

private:
    std::map<std::pair<MeshKind, int>, GpuMesh> _meshes;
};

} // namespace Engine
