/*
 * Stops game time while a menu panel is up and lets the panel's buttons change sound, volume and
 * picture quality. Open shows the panel and holds the clock at once; when the app is suspended the
 * panel is shown first and the clock is held only in EngineAppResumed. Both ways end in LetTimeGo,
 * reached from Resume, RestartLevel and EngineRemoved, which puts back the pause state that
 * HoldTime recorded. `_open` and `_holdOnReturn` tell it whether there is a hold to undo.
 */
#include "ui/PauseMenu.h"

#include "engine/app/PlayerSettings.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/UIPanel.h"

#include <cmath>
#include <functional>
#include <string>

namespace Prairie::UI {

void PauseMenu::Register(Engine::TypeRegistry& types) {
    types.Behaviour<PauseMenu>("PauseMenu")
        .Field("_panel", &PauseMenu::_panel)
        .Field("_pauseButton", &PauseMenu::_pauseButton)
        .Field("_soundLabel", &PauseMenu::_soundLabel)
        .Field("_volumeLabel", &PauseMenu::_volumeLabel)
        .Field("_musicLabel", &PauseMenu::_musicLabel)
        .Field("_ambienceLabel", &PauseMenu::_ambienceLabel)
        .Field("_qualityLabel", &PauseMenu::_qualityLabel)
        .Field("_quitButton", &PauseMenu::_quitButton)
        .Method("Open", &PauseMenu::Open)
        .Method("Resume", &PauseMenu::Resume)
        .Method("ToggleSound", &PauseMenu::ToggleSound)
        .Method("CycleVolume", &PauseMenu::CycleVolume)
        .Method("ToggleMusic", &PauseMenu::ToggleMusic)
        .Method("ToggleAmbience", &PauseMenu::ToggleAmbience)
        .Method("ToggleQuality", &PauseMenu::ToggleQuality)
        .Method("RestartLevel", &PauseMenu::RestartLevel)
        .Method("Quit", &PauseMenu::Quit);
}

void PauseMenu::EngineBegin() {
    if (Engine::SceneObject* quit = _quitButton.Get())
        quit->SetActive(Engine::Platform::CanQuitApp());
    ShowSettings();
}

// Resume is called from here too, so closing by key relies on frames still arriving while game
// time is held.
void PauseMenu::EngineFrame() {
    Engine::Input* input = GetServices().input;
    if (!input || !input->TakePauseRequest())
        return;
    // Escape or back again on the open menu goes back to the game.
    if (_open)
        Resume();
    else
        Open();
}

void PauseMenu::EngineAppSuspended() {
    // The app's trip away already holds game time and gives it back as it found it; the menu takes
    // time into its own hands only once the app is back.
    if (_open)
        return;
    // HoldTime is left out here: it would record the trip's own pause as the earlier state, and
    // Resume would later put that pause back.
    Show();
    _holdOnReturn = true;
}

// A menu opened by hand before the trip has `_holdOnReturn` false and is left alone. It already
// holds the clock, and a second HoldTime would overwrite `_pausedBefore` with true.
void PauseMenu::EngineAppResumed() {
    if (!_open || !_holdOnReturn)
        return;
    _holdOnReturn = false;
    HoldTime();
}

void PauseMenu::Open() {
    if (_open)
        return;
    Show();
    HoldTime();
}

void PauseMenu::HoldTime() {
    Engine::Time& time = *GetServices().time;
    // Read before the clock is stopped. If something else had already paused the game this is
    // true, and closing the menu leaves it paused.
    _pausedBefore = time.Paused();
    time.SetPaused(true);
}

void PauseMenu::Show() {
    _open = true;
    // The labels are written anew at each opening, so they pick up settings changed while the menu
    // was closed.
    ShowSettings();
    if (UIPanel* panel = _panel.Get())
        panel->Show(true);
    if (Engine::SceneObject* button = _pauseButton.Get())
        button->SetActive(false);
}

void PauseMenu::Resume() {
    if (!_open)
        return;
    if (UIPanel* panel = _panel.Get())
        panel->Show(false);
    if (Engine::SceneObject* button = _pauseButton.Get())
        button->SetActive(true);
    // `_open` is still true at this point and LetTimeGo clears it. Clearing it earlier in Resume
    // would make LetTimeGo return at once and leave the clock stopped.
    LetTimeGo();
}

// Does nothing when the menu is closed, so EngineRemoved after RestartLevel does not touch the
// clock a second time.
void PauseMenu::LetTimeGo() {
    if (!_open)
        return;
    _open = false;
    // Closed while the app is still away (a reload): the trip away gives time back itself.
    if (_holdOnReturn) {
        _holdOnReturn = false;
        return;
    }
    GetServices().time->SetPaused(_pausedBefore);
}

void PauseMenu::ToggleSound() {
    ChangeSound([](Engine::AudioSystem& audio) { audio.SetMuted(!audio.Muted()); });
}

void PauseMenu::CycleVolume() {
    ChangeSound([](Engine::AudioSystem& audio) {
        // Silence is the sound switch's; the volume steps stay audible.
        const int percent = static_cast<int>(std::lround(audio.Volume() * 100.0f));
        // Steps down to the next lower multiple of 25; the minus one moves exact multiples on as
        // well. 100 gives 99 / 25 = 3, so 75; 60 gives 59 / 25 = 2, so 50; 25 or less wraps to
        // 100.
        const int next = percent > 25 ? (percent - 1) / 25 * 25 : 100;
        audio.SetVolume(static_cast<float>(next) / 100.0f);
    });
}

void PauseMenu::ToggleMusic() {
    ChangeSound([](Engine::AudioSystem& audio) { audio.SetMusicOn(!audio.MusicOn()); });
}

void PauseMenu::ToggleAmbience() {
    ChangeSound([](Engine::AudioSystem& audio) { audio.SetAmbienceOn(!audio.AmbienceOn()); });
}

void PauseMenu::ToggleQuality() {
    const Engine::Services& services = GetServices();
    if (!services.prefs)
        return;
    // Headless there is no picture, but the choice is still the player's to keep.
    const bool high = services.renderer ? services.renderer->Quality().IsHigh()
                                        : Engine::LoadRenderQuality(*services.prefs).IsHigh();
    const Engine::RenderQuality next = high ? Engine::RenderQuality::Low() : Engine::RenderQuality::High();
    if (services.renderer)
        services.renderer->SetQuality(next);
    Engine::SaveRenderQuality(*services.prefs, next);
    ShowSettings();
}

// Without an audio system nothing is changed, saved or relabelled. Without a preferences store the
// change still applies to the running audio system but is not saved.
void PauseMenu::ChangeSound(const std::function<void(Engine::AudioSystem&)>& change) {
    const Engine::Services& services = GetServices();
    if (!services.audio)
        return;
    change(*services.audio);
    if (services.prefs)
        Engine::SaveAudioSettings(*services.prefs, *services.audio);
    ShowSettings();
}

void PauseMenu::RestartLevel() {
    // The new scene starts with time running; the stored level index is untouched, so the same level.
    LetTimeGo();
    Engine::SceneManager& scenes = *GetServices().scenes;
    scenes.RequestLoad(scenes.ActiveIndex());
}

void PauseMenu::Quit() {
    if (Engine::Platform::CanQuitApp())
        GetServices().scenes->RequestQuit();
}

void PauseMenu::EngineRemoved() {
    // A menu that goes while open (the scene reloads) does not leave the clock stopped.
    LetTimeGo();
}

void PauseMenu::ShowSettings() {
    const Engine::Services& services = GetServices();
    // Written before the audio check below, so the quality label is right even when there is no
    // audio system.
    if (Engine::Text* label = _qualityLabel.Get(); label && services.prefs) {
        const bool high = services.renderer ? services.renderer->Quality().IsHigh()
                                            : Engine::LoadRenderQuality(*services.prefs).IsHigh();
        label->text = high ? "Quality: high" : "Quality: low";
    }
    const Engine::AudioSystem* audio = services.audio;
    if (!audio)
        return;
    if (Engine::Text* label = _soundLabel.Get())
        label->text = audio->Muted() ? "Sound: off" : "Sound: on";
    if (Engine::Text* label = _volumeLabel.Get())
        label->text = "Volume: " + std::to_string(std::lround(audio->Volume() * 100.0f)) + "%";
    if (Engine::Text* label = _musicLabel.Get())
        label->text = audio->MusicOn() ? "Music: on" : "Music: off";
    if (Engine::Text* label = _ambienceLabel.Get())
        label->text = audio->AmbienceOn() ? "Ambience: on" : "Ambience: off";
}

} // namespace Prairie::UI
