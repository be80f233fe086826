/*
 * Deactivates, when the scene starts, the object of each BonusView that GetBehavioursInChildren
 * finds.
 */
#include "bonus/HideBonuses.h"

#include "bonus/BonusView.h"
#include "engine/scene/SceneObject.h"

namespace Prairie {

void HideBonuses::EngineBegin() {
    for (BonusView* bonus : Object().GetBehavioursInChildren<BonusView>())
        bonus->Object().SetActive(false);
}

} // namespace Prairie
