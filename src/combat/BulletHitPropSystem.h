#pragma once

#include "combat/PropViews.h"
#include "core/EffectType.h"
#include "core/Events.h"
#include "core/PropKinds.h"
#include "ecs/Inputs.h"
#include "ecs/World.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

// Counts bullet hits on one kind of prop: the kind's hit effect at the contact for the first two
// hits, and on the hit that brings the count above 2 a destruction effect at the prop and the prop's
// removal. The pipeline runs one for each kind in PropKinds.
template <size_t Kind> class BulletHitPropSystem {
public:
    using View = PropView<Kind>;
    using Component = PropDamage<Kind>;

    static constexpr int BreakingCount = 2;

    explicit BulletHitPropSystem(Ecs::Inputs& inputs)
        : _world(inputs.GetWorld()), _events(inputs.FilterFor<BulletHitEvent>()) {}

    void Run() {
        for (int i : _events) {
            const BulletHitEvent& hit = _events.ComponentAt<BulletHitEvent>(i);
            Engine::SceneObject* bullet = hit.Bullet.Get();
            if (bullet)
                bullet->Destroy();
            Engine::SceneObject* struck = hit.Collider.object.Get();
            View* view = struck ? struck->GetBehaviourInParents<View>() : nullptr;
            // A prop switched on after the level started has no entity and takes no hits.
            if (!view || !view->Entity().IsAlive())
                continue;
            Component& prop = _world.GetOrAdd<Component>(view->Entity());
            prop.damage += 1;

            const Ecs::Entity effect = _world.CreateEntity();
            VfxMarker& marker = _world.GetOrAdd<VfxMarker>(effect);
            if (prop.damage > BreakingCount) {
                marker.type = EffectType::PropDestroyed;
                marker.pos = view->Node().Position();
                view->Object().Destroy();
            } else {
                marker.type = PropKinds[Kind].hitEffect;
                // A contact record without points is treated as a contact at the bullet.
                marker.pos = !hit.Collider.points.empty() ? hit.Collider.points[0].point
                             : bullet                     ? bullet->Node().Position()
                                                          : view->Node().Position();
            }
        }
    }

private:
    Ecs::World& _world;
    Ecs::Filter& _events;
};

} // namespace Prairie
