#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <functional>

namespace Engine {
class AudioSystem;
class SceneObject;
class Text;
class TypeRegistry;
} // namespace Engine

namespace Prairie::UI {

class UIPanel;

// The pause screen over the dimmed game. It opens on Escape or a phone's back key, when the app goes
// away (background, minimised, focus lost) and from the pause button; game time stands still while it
// shows, and Resume lets the run go on exactly where it stood. Its controls switch the sound, set its
// volume, switch the music and the ambience and choose the picture's quality (saved with the
// progress), restart the level, and quit on a desktop.
class PauseMenu : public Engine::Behaviour {
public:
    static void Register(Engine::TypeRegistry& types);

    // Set in the layout.
    Engine::Ref<UIPanel> _panel;
    Engine::Ref<Engine::SceneObject> _pauseButton;
    Engine::Ref<Engine::Text> _soundLabel;
    Engine::Ref<Engine::Text> _volumeLabel;
    Engine::Ref<Engine::Text> _musicLabel;
    Engine::Ref<Engine::Text> _ambienceLabel;
    Engine::Ref<Engine::Text> _qualityLabel;
    Engine::Ref<Engine::SceneObject> _quitButton;

    void Open();
    void Resume();
    void ToggleSound();
    // The next volume down (100, 75, 50, 25 %), and from the quietest back to full.
    void CycleVolume();
    void ToggleMusic();
    void ToggleAmbience();
    // High (sun shadows, full resolution) or low (no shadows, a lower resolution for a slow phone).
    void ToggleQuality();
    void RestartLevel();
    void Quit();
    bool IsOpen() const { return _open; }

    void EngineBegin() override;
    void EngineFrame() override;
    void EngineAppSuspended() override;
    void EngineAppResumed() override;
    void EngineRemoved() override;

private:
    void Show();
    void ShowSettings();
    // Applies one change to the sound settings, saves them with the progress and relabels the panel.
    void ChangeSound(const std::function<void(Engine::AudioSystem&)>& change);
    void HoldTime();
    void LetTimeGo();

    bool _open = false;
    // Game time may already stand still when the menu opens (a full-screen advertisement).
    bool _pausedBefore = false;
    // Opened as the app went away: game time is held by that trip until the app is back.
    bool _holdOnReturn = false;
};

} // namespace Prairie::UI
