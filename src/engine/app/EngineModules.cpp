#include "engine/app/EngineModules.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/app/PlayerSettings.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/physics/DecalSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalAttribution.h"
#include "engine/ui/UiPainting.h"
#include "engine/ui/UiSystem.h"

#include <memory>

namespace Engine {

void AddCoreModules(Runtime& engine) {
    // Each engine module adds itself here, in frame order, and sets its pointer in engine.GetServices().
    auto input = std::make_unique<Input>();
    engine.GetServices().input = input.get();
    engine.AddModule(std::move(input));
    engine.AddModule(std::make_unique<UiSystem>(engine));
    PhysicsWorld::Install(engine);
    AnimationSystem::Install(engine);
    ParticleSystems::Install(engine);
    DecalSystem::Install(engine);
    // The player's volume, mute and ambience switch hold from the first sound.
    ApplyAudioSettings(*engine.GetServices().prefs, AudioSystem::Install(engine));
    LocalAdNetwork::Install(engine);
    LocalAttribution::Install(engine);
}

Renderer& AddRenderer(Runtime& engine, glm::ivec2 drawableSize) {
    return static_cast<Renderer&>(
        engine.AddModule(std::make_unique<Renderer>(engine, drawableSize, PaintUi)));
}

} // namespace Engine
