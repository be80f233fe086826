#pragma once

#include "engine/scene/Behaviour.h"

namespace Engine {
class TypeRegistry;
}

namespace Prairie {

// Starts the attribution SDK and reports an app activation when the scene object is created and each
// time the app comes back from a pause.
class AttributionManager : public Engine::Behaviour {
public:
    static void Register(Engine::TypeRegistry& types);

    void EngineCreated() override;
    void EngineAppResumed() override;

private:
    void ReportActivation();
    void OnInitialized();
};

} // namespace Prairie
