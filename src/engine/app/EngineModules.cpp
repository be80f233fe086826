#include "engine/app/EngineModules.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/particles/ParticleSystems.h"

namespace Engine {

void AddCoreModules(Runtime& engine) {
    // Each engine module adds itself here, in frame order, and sets its pointer in engine.GetServices().
    (void)engine;
    AnimationSystem::Install(engine);
    ParticleSystems::Install(engine);
    AudioSystem::Install(engine);
}

} // namespace Engine
