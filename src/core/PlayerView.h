#pragma once

#include "core/EngineTypes.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Prairie {

// On the root of the player template: the camera mount, the muzzles and both sets of arms.
class PlayerView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::SceneNode> cameraPlace;
    std::vector<Engine::Ref<Engine::SceneNode>> muzzle;
    Engine::Ref<Engine::SceneNode> arms;
    Engine::Ref<Engine::AnimationController> armsAnimator;
    std::vector<Engine::Ref<Engine::AnimationController>> bonusArmsAnimators;
    Engine::Ref<Engine::SceneNode> bonusArms;
};

} // namespace Prairie
