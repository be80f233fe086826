/*
 * Passes each call on to a referenced object and skips references that are empty, so a scene can
 * leave parts out. The complete and fail panels both bring up the interstitial as well, even if
 * the panel itself is absent. Continue and restart do the same thing here: they reload the active
 * scene.
 */
#include "ui/GameUI.h"

#include "bonus/AdInterstitial.h"
#include "engine/anim/AnimationController.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "ui/UIPanel.h"

namespace Prairie {

// Hashed once, so Blink passes a number instead of a name.
const int GameUI::BlinkTriggerHash = Engine::AnimationController::StringToHash("Blink");

void GameUI::ShowStartHint(bool state) {
    if (Engine::SceneObject* hint = _startHint.Get())
        hint->SetActive(state);
}

void GameUI::ShowCompletePanel() {
    if (UI::UIPanel* panel = _completePanel.Get())
        panel->Show(true);
    if (AdInterstitial* interstitial = _adInterstitial.Get())
        interstitial->Show();
}

void GameUI::ShowFailPanel() {
    if (UI::UIPanel* panel = _failPanel.Get())
        panel->Show(true);
    if (AdInterstitial* interstitial = _adInterstitial.Get())
        interstitial->Show();
}

void GameUI::Blink() {
    if (Engine::AnimationController* indicator = _damageIndicator.Get())
        indicator->SetTrigger(BlinkTriggerHash);
}

void GameUI::OnContinueClicked() {
    ReloadScene();
}

void GameUI::OnRestartClicked() {
    ReloadScene();
}

void GameUI::ReloadScene() {
    Engine::SceneManager& scenes = *GetServices().scenes;
    scenes.RequestLoad(scenes.ActiveIndex());
}

} // namespace Prairie
