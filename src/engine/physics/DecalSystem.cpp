/*
 * Stores marks in two lists that run in step, one for the marks and one for their projectors.
 * Every insertion, removal and move must touch both at the same index, and keep the order of age
 * that the per-projector limit relies on.
 */
#include "engine/physics/DecalSystem.h"

#include "engine/core/Services.h"
#include "engine/physics/DecalProjector.h"
#include "engine/scene/SceneNode.h"

#include <algorithm>

namespace Engine {

DecalSystem& DecalSystem::Install(ModuleHost& host) {
    auto& system = static_cast<DecalSystem&>(host.AddModule(std::make_unique<DecalSystem>()));
    host.GetServices().decals = &system;
    return system;
}

void DecalSystem::Add(DecalProjector& projector, Decal decal, int maxCount) {
    if (maxCount <= 0)
        return;
    const Ref<DecalProjector> owner(&projector);
    int held = int(std::count(_owners.begin(), _owners.end(), owner));
    // Oldest first: the lists are kept in the order the marks were made.
    for (size_t i = 0; i < _decals.size() && held >= maxCount;) {
        if (_owners[i] == owner) {
            _decals.erase(_decals.begin() + long(i));
            _owners.erase(_owners.begin() + long(i));
            --held;
        } else {
            ++i;
        }
    }
    _decals.push_back(std::move(decal));
    _owners.push_back(owner);
}

// Once the node is gone the stored local point is returned unchanged, until LateFrame drops the
// mark.
glm::vec3 DecalSystem::WorldPoint(const Decal& decal) {
    const SceneNode* node = decal.node.Get();
    return node ? node->TransformPoint(decal.localPoint) : decal.localPoint;
}

glm::vec3 DecalSystem::WorldNormal(const Decal& decal) {
    const SceneNode* node = decal.node.Get();
    return node ? node->Rotation() * decal.localNormal : decal.localNormal;
}

// Survivors are moved down over the dropped marks in one pass, which keeps them oldest first.
void DecalSystem::LateFrame(float dt) {
    size_t kept = 0;
    for (size_t i = 0; i < _decals.size(); ++i) {
        Decal& decal = _decals[i];
        decal.age += dt;
        if (decal.age >= decal.lifetime || !decal.node.IsPresent())
            continue;
        if (kept != i) {
            _decals[kept] = std::move(decal);
            _owners[kept] = std::move(_owners[i]);
        }
        ++kept;
    }
    _decals.resize(kept);
    _owners.resize(kept);
}

void DecalSystem::SceneUnloading() {
    _decals.clear();
    _owners.clear();
}

} // namespace Engine
