#pragma once

#include "core/EngineTypes.h"
#include "core/EntityView.h"
#include "engine/scene/Ref.h"

namespace Prairie {

// A hostage held at a stop, with its two emotion signs.
class HostageView : public EntityView {
public:
    Engine::Ref<Engine::AnimationController> animator;
    Engine::Ref<Engine::SceneObject> emotionSmile;
    Engine::Ref<Engine::SceneObject> emotionCry;
};

} // namespace Prairie
