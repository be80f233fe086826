#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"

#include <memory>

namespace Engine {

// The look of a whole body: while it has a material, every MeshRenderer in its object's subtree draws
// with that material instead of its own (a dead enemy turns grey this way).
class BodyRenderer : public Behaviour {
public:
    std::shared_ptr<Material> material;

    // The material itself is kept, not a copy; nullptr gives the meshes back their own looks.
    void SetMaterial(std::shared_ptr<Material> newMaterial) { material = std::move(newMaterial); }
    const std::shared_ptr<Material>& GetMaterial() const { return material; }
};

} // namespace Engine
