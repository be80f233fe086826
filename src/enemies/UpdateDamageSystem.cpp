/*
 * Counts Damage down by frame time and removes it at zero, which lets EnemyGetUpSystem consider
 * the enemy again. BulletHitEnemySystem resets the time, so the lock runs from the latest hit.
 */
#include "enemies/UpdateDamageSystem.h"

#include "core/Components.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"

namespace Prairie {

UpdateDamageSystem::UpdateDamageSystem(Ecs::Inputs& inputs)
    : _filter(inputs.FilterFor<Enemy, Damage>()), _world(inputs.GetWorld()),
      _time(*inputs.Get<Engine::Services>().time) {}

void UpdateDamageSystem::Run() {
    for (int i : _filter) {
        Damage& damage = _filter.ComponentAt<Damage>(i);
        damage.time -= _time.DeltaTime();
        if (damage.time <= 0.0f)
            _world.Remove<Damage>(_filter.EntityAt(i));
    }
}

} // namespace Prairie
