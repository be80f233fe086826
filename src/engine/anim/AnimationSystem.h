#pragma once

#include "engine/core/EngineModule.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {

class AnimationController;
class AssetDatabase;
class ModuleHost;

// Advances every active animation controller in the animation stage of the frame, in the order the
// controllers were created; reached by behaviours as GetServices().animation.
class AnimationSystem : public EngineModule {
public:
    // Adds the module to the frame order, publishes the service and teaches the asset database to read
    // animator and clip files.
    static AnimationSystem& Install(ModuleHost& host);

    explicit AnimationSystem(AssetDatabase& assets);

    void Add(AnimationController& controller);
    void Remove(AnimationController& controller);

    void Animate(float dt) override;
    void SceneUnloading() override;

private:
    std::vector<Ref<AnimationController>> _controllers;
};

} // namespace Engine
