/*
 * Checks each Vfx entity for a particle system that still lives; when there is none, destroys the
 * effect's scene object and then its entity.
 */
#include "fx/VfxCleanupSystem.h"

#include "core/Components.h"
#include "ecs/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

VfxCleanupSystem::VfxCleanupSystem(Ecs::Inputs& inputs)
    : _world(inputs.GetWorld()), _filter(inputs.FilterFor<Vfx>()) {}

void VfxCleanupSystem::Run() {
    for (int i : _filter) {
        const Vfx& vfx = _filter.ComponentAt<Vfx>(i);
        // Stays false for an empty list or when all the systems are already gone, so such effects
        // are removed as well.
        bool alive = false;
        for (const Engine::Ref<Engine::ParticleSystem>& system : vfx.systems)
            if (const Engine::ParticleSystem* particles = system.Get(); particles && particles->IsAlive()) {
                alive = true;
                break;
            }
        if (alive)
            continue;
        // The object may have gone before its effect ended, for instance with a parent; the entity
        // is destroyed either way.
        if (Engine::SceneObject* root = vfx.root.Get())
            root->Destroy();
        _world.Destroy(_filter.EntityAt(i));
    }
}

} // namespace Prairie
