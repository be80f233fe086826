#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Prairie {

// Starts the advertising SDK when the scene starts, then runs the tracking-permission step of the ATTR
// on the same object.
class AdsInitializer : public Engine::Behaviour {
public:
    static void Register(Engine::TypeRegistry& types);

    void EngineBegin() override;
};

} // namespace Prairie
