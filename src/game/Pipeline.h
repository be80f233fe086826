#pragma once

namespace Ecs {
class SystemPipeline;
}

namespace Prairie {

// Adds the game's systems to the pipeline in their one fixed order.
void AddGameSystems(Ecs::SystemPipeline& pipeline);
// Adds the nine event clears, after every system.
void AddEventClears(Ecs::SystemPipeline& pipeline);

} // namespace Prairie
