/*
 * Reports a system's missing hand-over with an error naming the system and the type.
 */
#include "ecs/Inputs.h"

namespace Ecs {

void Inputs::ThrowMissing(std::string_view typeName) const {
    throw Error("Ecs::SystemPipeline::InitSystems: " + _systemName + " takes a " + std::string(typeName) +
                ", but no object of exactly that type was handed over");
}

} // namespace Ecs
