#include "core/GameTypes.h"

#include "engine/assets/TypeRegistry.h"

namespace Prairie {

void RegisterGameTypes(Engine::TypeRegistry& types) {
    // Each game folder adds its registration call here.
    (void)types;
}

} // namespace Prairie
