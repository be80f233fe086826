#pragma once

#include "engine/render/RenderStats.h"
#include "engine/render/detail/MeshCache.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace Engine {

class MeshRenderer;
class Scene;

// For the sun's view of its shadow map: where the shadows are looked at, so that a caster whose
// shadow cannot fall there is left out.
struct ShadowReceivers {
    // The camera's view and projection.
    glm::mat4 viewProjection{1.0f};
    // Where the sunlight goes.
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f};
};

// The eye meshes are gathered for: what it sees, and how large things look in it.
struct MeshView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    // Pixels on screen that one unit spans one unit in front of the eye (anywhere, when orthographic);
    // 0 draws every round mesh at its full detail.
    float pixelsPerUnit = 0.0f;
    bool orthographic = false;
    std::optional<ShadowReceivers> receivers;
};

// The scene's meshes as one view draws them: those whose bounds reach into its frustum (and, for the
// sun's view, those that can shadow something the camera sees), in one
// instanced draw per mesh for the opaque ones and one per run of a mesh in back-to-front order for
// the translucent ones, their instances in one buffer. Drawing the same batches again (another pass,
// another program reading the mesh inputs of MeshCache.h) uploads nothing more.
class MeshBatches {
public:
    MeshBatches();
    ~MeshBatches();
    MeshBatches(const MeshBatches&) = delete;
    MeshBatches& operator=(const MeshBatches&) = delete;

    // Gathers the scene's meshes for the view and uploads their instances unless they are the ones
    // uploaded last time. Far or small round meshes get a coarser detail.
    void Collect(const Scene& scene, const MeshView& view, MeshCache& meshes, RenderStats& stats);
    // Draw with the program in use; the caller sets depth and blending.
    void DrawOpaque(RenderStats& stats) const;
    void DrawTranslucent(RenderStats& stats) const;
    bool HasTranslucent() const { return !_translucent.empty(); }

private:
    struct Batch {
        const MeshCache::GpuMesh* mesh;
        size_t first;
        size_t count;
    };
    struct Seen {
        const MeshRenderer* renderer;
        SurfaceLook look;
    };
    struct Translucent {
        MeshInstance instance;
        const MeshCache::GpuMesh* mesh;
        float distance;
    };

    void Draw(const std::vector<Batch>& batches, RenderStats& stats) const;
    // Leaves out of _seen the casters whose shadows fall nowhere the receivers' camera sees.
    void KeepCastersSeenFrom(const ShadowReceivers& receivers);

    GLuint _buffer = 0;
    std::vector<Batch> _opaque;
    std::vector<Batch> _translucent;
    // This frame's instances by mesh, kept between frames so that their room is reused.
    std::vector<std::vector<MeshInstance>> _byMesh;
    std::vector<const MeshCache::GpuMesh*> _meshOf;
    std::vector<Seen> _seen;
    std::vector<Translucent> _sorted;
    std::vector<MeshInstance> _instances;
    std::vector<MeshInstance> _uploaded;
};

} // namespace Engine
