#include "engine/app/EngineModules.h"

#include "engine/app/Runtime.h"

namespace Engine {

void AddCoreModules(Runtime& engine) {
    // Each engine module adds itself here, in frame order, and sets its pointer in engine.GetServices().
    (void)engine;
}

} // namespace Engine
