#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace Engine {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane };

// The colour a mesh is drawn with once materials are resolved.
struct SurfaceLook {
    glm::vec4 color{1.0f};
    bool unlit = false;
};

// Draws one primitive mesh centred on its object's node, scaled by the node. Meshes: "box", "sphere",
// "capsule", "cylinder", "cone" (tip up), "plane" (x-z, facing up). Size is the full extent along each
// axis (capsule and cylinder: diameter from x, height from y).
class MeshRenderer : public Behaviour {
public:
    std::string mesh = "box";
    glm::vec3 size{1.0f};
    // Used when there is no material.
    glm::vec4 color{1.0f};
    std::shared_ptr<Material> material;
    // A dark disc on the ground below the mesh.
    bool blobShadow = false;

    // The mesh kind named by `mesh`; unknown names draw as a box.
    MeshKind Kind() const;
    // The colour it draws with: a BodyRenderer's material above it wins, then its own material, then
    // its colour.
    SurfaceLook Look() const;

private:
    friend class MeshBatches;

    // What drawing worked out from the node's placement, the mesh and the size, kept while none of
    // them changes, so that a mesh standing still costs a comparison a frame.
    struct Placement {
        uint64_t moveCount = UINT64_MAX;
        glm::vec3 size{0.0f};
        MeshKind kind = MeshKind::Box;
        // Squashed to no volume: it has no usable normals and is not drawn.
        bool flat = true;
        glm::mat4 model{1.0f};
        glm::mat3 normalMatrix{1.0f};
        // Half the extent of its box in the world, centred on the model's origin.
        glm::vec3 halfExtent{0.0f};
        // The largest radius of its round outline (spheres, capsules, cylinders, cones), for choosing
        // its detail.
        float roundRadius = 0.0f;
        float lift = 0.0f;
    };
    mutable Placement _placement;
};

} // namespace Engine
