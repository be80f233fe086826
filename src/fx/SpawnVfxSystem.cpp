/*
 * Reads each VfxMarker, clones the effect prefab its type selects, places and turns the clone, and
 * records it in a Vfx component on a new entity. VfxCleanupSystem later watches the particle
 * systems listed there to decide when the effect is over.
 */
#include "fx/SpawnVfxSystem.h"

#include "core/Components.h"
#include "core/Events.h"
#include "core/GameConfig.h"
#include "ecs/World.h"
#include "engine/assets/Template.h"
#include "engine/math/Math.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace Prairie {

SpawnVfxSystem::SpawnVfxSystem(Ecs::Inputs& inputs)
    : _gameConfig(inputs.Get<GameConfig>()), _world(inputs.GetWorld()),
      _filter(inputs.FilterFor<VfxMarker>()), _scene(inputs.Get<Engine::Scene>()) {}

void SpawnVfxSystem::Run() {
    for (int i : _filter) {
        const VfxMarker& marker = _filter.ComponentAt<VfxMarker>(i);
        // The type is an index into EffectPrefabs: with 3 prefabs, 0 to 2 are valid, and -1 or 3
        // is skipped.
        if (marker.type < 0 || marker.type >= static_cast<int>(_gameConfig.EffectPrefabs.size()))
            continue;
        const std::shared_ptr<Engine::Template>& effect =
            _gameConfig.EffectPrefabs[static_cast<size_t>(marker.type)];
        if (!effect)
            continue;
        Engine::Result<Engine::SceneObject*> clone = effect->Instantiate(_scene);
        if (!clone)
            continue;
        Engine::SceneObject& root = *clone.Value();
        // With a living parent the effect sits at the parent's origin and marker.pos is not used;
        // otherwise marker.pos places it.
        if (Engine::SceneNode* parent = marker.parent.Get()) {
            root.Node().SetParent(parent, true);
            root.Node().SetLocalPosition(glm::vec3(0.0f));
        } else {
            root.Node().SetPosition(marker.pos);
        }
        const glm::vec3 facing = Engine::Math::Normalized(marker.dir);
        // A zero direction gives no facing, so Forward stands in for it.
        root.Node().SetForward(facing == glm::vec3(0.0f) ? Engine::Math::Forward : facing);

        const Ecs::Entity entity = _world.CreateEntity();
        Vfx& vfx = _world.GetOrAdd<Vfx>(entity);
        vfx.root = &root;
        // An effect with no particle systems leaves this list empty, and VfxCleanupSystem then
        // removes it on its next run.
        for (Engine::ParticleSystem* system : root.GetBehavioursInChildren<Engine::ParticleSystem>())
            vfx.systems.emplace_back(system);
    }
}

} // namespace Prairie
