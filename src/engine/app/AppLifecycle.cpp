/*
 * Pauses and resumes the running game as a pair, with a flag that makes repeated calls harmless to
 * the remembered pause state.
 */
#include "engine/app/AppLifecycle.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace Engine {

void AppLifecycle::Suspend() {
    // A second run would record our own pause as the earlier state, and Resume would then leave
    // the game paused.
    if (_suspended)
        return;
    _suspended = true;
    Services& services = _runtime.GetServices();
    _pausedBefore = services.time->Paused();
    services.time->SetPaused(true);
    if (services.audio)
        services.audio->SetAppSuspended(true);
    _runtime.CurrentScene().ForEachBehaviour([](Behaviour& behaviour) { behaviour.EngineAppSuspended(); });
    if (services.prefs->Dirty())
        services.prefs->Save();
}

void AppLifecycle::Resume() {
    if (!_suspended)
        return;
    _suspended = false;
    Services& services = _runtime.GetServices();
    services.time->SetPaused(_pausedBefore);
    if (services.audio)
        services.audio->SetAppSuspended(false);
    // Comes last, so behaviours already see the restored time and sound.
    _runtime.CurrentScene().ForEachBehaviour([](Behaviour& behaviour) { behaviour.EngineAppResumed(); });
}

} // namespace Engine
