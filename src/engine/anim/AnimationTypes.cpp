/*
 * Makes the animation controller known to the type registry, with its animator field and
 * SetTrigger.
 */
#include "engine/anim/AnimationTypes.h"

#include "engine/anim/AnimationController.h"
#include "engine/assets/TypeRegistry.h"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& types) {
    using SetTriggerByName = void (AnimationController::*)(const std::string&);
    // The cast picks the overload taking a name, since SetTrigger also accepts an int.
    types.Behaviour<AnimationController>("AnimationController")
        .Field("controller", &AnimationController::controller)
        .Method("SetTrigger", static_cast<SetTriggerByName>(&AnimationController::SetTrigger));
}

} // namespace Engine
