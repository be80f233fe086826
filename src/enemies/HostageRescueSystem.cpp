/*
 * Sets the Rescue trigger and swaps the emotion signs for each entity holding both Hostage and
 * Rescue. Rescue is not removed here, so an entity that still holds it at the next Run is handled
 * again.
 */
#include "enemies/HostageRescueSystem.h"

#include "core/Components.h"
#include "core/Events.h"
#include "enemies/HostageView.h"
#include "engine/anim/AnimationController.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

const int HostageRescueSystem::RescueTriggerHash = Engine::AnimationController::StringToHash("Rescue");

HostageRescueSystem::HostageRescueSystem(Ecs::Inputs& inputs)
    : _filter(inputs.FilterFor<Hostage, Rescue>()) {}

void HostageRescueSystem::Run() {
    for (int i : _filter) {
        HostageView* view = _filter.ComponentAt<Hostage>(i).view.Get();
        if (!view)
            continue;
        // Each reference is checked by itself, so a hostage lacking one still gets the others.
        if (Engine::AnimationController* animator = view->animator.Get())
            animator->SetTrigger(RescueTriggerHash);
        if (Engine::SceneObject* cry = view->emotionCry.Get())
            cry->SetActive(false);
        if (Engine::SceneObject* smile = view->emotionSmile.Get())
            smile->SetActive(true);
    }
}

} // namespace Prairie
