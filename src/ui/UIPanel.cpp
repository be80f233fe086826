/*
 * Shows or hides a panel by switching its scene object's active state.
 */
#include "ui/UIPanel.h"

#include "engine/scene/SceneObject.h"

namespace Prairie::UI {

void UIPanel::Show(bool state) {
    Object().SetActive(state);
}

} // namespace Prairie::UI
