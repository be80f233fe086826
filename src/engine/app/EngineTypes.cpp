/*
 * Gathers the registration calls of the render, UI, animation, particle, audio and physics code in
 * one function, which Runtime's constructor runs before it creates a scene or adds the core
 * modules.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& types) {
    // Each engine module adds its registration call here.
    RegisterRenderTypes(types);
    RegisterUiTypes(types);
    RegisterAnimationTypes(types);
    RegisterParticleTypes(types);
    RegisterAudioTypes(types);
    RegisterPhysicsTypes(types);
}

} // namespace Engine
