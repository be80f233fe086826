#pragma once

#include "core/EngineTypes.h"
#include "core/EntityView.h"
#include "ecs/Entity.h"
#include "engine/scene/Ref.h"

namespace Prairie {

// An enemy of the level. A walker comes up and strikes; a distant one shoots from where it stands.
class EnemyView : public EntityView {
public:
    bool distant = false;
    bool tutorial = false;
    Engine::Ref<Engine::BodyRenderer> renderer;

    void Init(Ecs::World& world, Ecs::Entity entity);
    // Called by the strike animation when the blow lands.
    void OnMeleeAttack();

private:
    Ecs::WorldRef _world;
};

} // namespace Prairie
