/*
 * Reaches the node, scene and services through the owning object, which must be set first;
 * ActiveInScene alone copes without one.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Routine.h"
#include "engine/core/Services.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

SceneNode& Behaviour::Node() const {
    return _object->Node();
}

Scene& Behaviour::GetScene() const {
    return _object->GetScene();
}

Services& Behaviour::GetServices() const {
    return _object->GetScene().GetServices();
}

bool Behaviour::ActiveInScene() const {
    return _object && !_removed && _object->ActiveInScene();
}

void Behaviour::StartRoutine(Routine routine) {
    // The weak handle lets the routine refer to this behaviour without keeping it alive.
    GetServices().routines->Start(weak_from_this(), std::move(routine));
}

} // namespace Engine
