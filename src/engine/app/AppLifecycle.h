#pragma once

namespace Engine {

class Runtime;

// The app's trips away from the player: sent to the background, minimised or left without focus.
// Going away stands game time still, holds every sound and writes saved progress at once (a phone may
// kill an app in the background without another word); coming back lets time and sound go on and
// tells every behaviour of the scene (EngineAppResumed).
class AppLifecycle {
public:
    explicit AppLifecycle(Runtime& runtime) : _runtime(runtime) {}

    // Behaviours get EngineAppSuspended first, so what they store on the way out is saved too.
    void Suspend();
    void Resume();
    bool Suspended() const { return _suspended; }

private:
    Runtime& _runtime;
    bool _suspended = false;
    // Game time may already have been paused (a full-screen advertisement); coming back keeps that.
    bool _pausedBefore = false;
};

} // namespace Engine
