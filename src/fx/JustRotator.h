#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Prairie {

// Turns its object steadily about the world's vertical axis, by RotateSpeed degrees every frame.
class JustRotator : public Engine::Behaviour {
public:
    static void Register(Engine::TypeRegistry& types);

    float RotateSpeed = 0.01f;

    void EngineFrame() override;
};

} // namespace Prairie
