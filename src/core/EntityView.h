#pragma once

#include "ecs/Entity.h"
#include "engine/scene/Behaviour.h"

namespace Prairie {

// A behaviour that stands for an entity: level initialisation binds it once, and systems that meet
// its scene object (through a contact or an overlap) reach the entity through it.
class EntityView : public Engine::Behaviour {
public:
    Ecs::Entity Entity() const { return _entity; }
    void Init(Ecs::Entity entity) { _entity = entity; }

private:
    Ecs::Entity _entity;
};

} // namespace Prairie
