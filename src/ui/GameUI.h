#pragma once

#include "core/EngineTypes.h"
#include "core/LevelScreens.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Prairie {

class AdInterstitial;
namespace UI {
class UIPanel;
class TutorialPanel;
} // namespace UI

// The screen layer: start hint, tutorial, complete and fail panels, and the damage flash.
class GameUI : public Engine::Behaviour, public LevelScreens {
public:
    static const int BlinkTriggerHash;

    void ShowStartHint(bool state);
    void ShowCompletePanel() override;
    void ShowFailPanel() override;
    void Blink() override;
    void OnContinueClicked();
    void OnRestartClicked();

    Engine::Ref<UI::UIPanel> _completePanel;
    Engine::Ref<UI::UIPanel> _failPanel;
    Engine::Ref<Engine::AnimationController> _damageIndicator;
    Engine::Ref<Engine::SceneObject> _startHint;
    Engine::Ref<AdInterstitial> _adInterstitial;
    Engine::Ref<UI::TutorialPanel> tutorialPanel;

private:
    void ReloadScene();
};

} // namespace Prairie
