#include "engine/anim/AnimationSystem.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/detail/AnimatorLoader.h"
#include "engine/core/Services.h"

#include <algorithm>
#include <memory>

namespace Engine {

AnimationSystem& AnimationSystem::Install(ModuleHost& host) {
    auto& system = static_cast<AnimationSystem&>(
        host.AddModule(std::make_unique<AnimationSystem>(*host.GetServices().assets)));
    host.GetServices().animation = &system;
    return system;
}

AnimationSystem::AnimationSystem(AssetDatabase& assets) {
    RegisterAnimationLoaders(assets);
}

void AnimationSystem::Add(AnimationController& controller) {
    _controllers.emplace_back(&controller);
}

void AnimationSystem::Remove(AnimationController& controller) {
    // Only cleared here: the list may be walked while a clip event removes a controller.
    for (Ref<AnimationController>& entry : _controllers)
        if (entry == &controller)
            entry.Reset();
}

void AnimationSystem::Animate(float dt) {
    std::erase_if(_controllers, [](const Ref<AnimationController>& entry) { return !entry.IsPresent(); });
    // Controllers created by a clip event start in the next frame.
    const size_t count = _controllers.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<AnimationController> controller = _controllers[i].Weak().lock();
        // An idle one is passed over before its place in the scene is looked up (ragdolls lie about).
        if (controller && !controller->IsRemoved() && !controller->IsIdle() && controller->ActiveInScene())
            controller->Advance(dt);
    }
}

void AnimationSystem::SceneUnloading() {
    _controllers.clear();
}

} // namespace Engine
