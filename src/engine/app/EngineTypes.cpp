#include "engine/app/EngineTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace Engine {

void RegisterEngineTypes(TypeRegistry& types) {
    // Each engine module adds its registration call here.
    (void)types;
}

} // namespace Engine
