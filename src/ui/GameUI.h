#pragma once

#include "core/EngineTypes.h"
#include "core/LevelScreens.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace Prairie {

class AdInterstitial;
namespace UI {
class Hud;
class UIPanel;
class TutorialPanel;
} // namespace UI

// The screen layer: start hint, tutorial, complete and fail panels, the damage flash and the read-outs.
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
    // The play screen's read-outs (health, stops, hit marker, end figures); a layout may go without.
    Engine::Ref<UI::Hud> _hud;

private:
    void ReloadScene();
};

} // namespace Prairie
