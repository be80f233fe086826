/*
 * Takes the frame's time off the bonus timer of entities that carry both Player and Bonus. Once a
 * timer has run out, it shows the normal arms and hides the bonus ones through the player's view.
 */
#include "bonus/RemoveBonusSystem.h"

#include "core/Components.h"
#include "core/PlayerView.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

RemoveBonusSystem::RemoveBonusSystem(Ecs::Inputs& inputs)
    : _filter(inputs.FilterFor<Player, Bonus>()), _time(*inputs.Get<Engine::Services>().time) {}

void RemoveBonusSystem::Run() {
    for (int i : _filter) {
        Bonus& bonus = _filter.ComponentAt<Bonus>(i);
        bonus.time -= _time.DeltaTime();
        // Exactly zero counts as run out. With 0.01 s left, a 0.016 s frame gives -0.006, so the
        // arms change in this same frame.
        if (bonus.time > 0.0f)
            continue;
        if (PlayerView* view = _filter.ComponentAt<Player>(i).view.Get()) {
            if (Engine::SceneNode* arms = view->arms.Get())
                arms->Object().SetActive(true);
            if (Engine::SceneNode* bonusArms = view->bonusArms.Get())
                bonusArms->Object().SetActive(false);
        }
    }
}

} // namespace Prairie
