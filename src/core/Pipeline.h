#pragma once

#include <string>
#include <vector>

namespace Ecs {
class SystemPipeline;
}

namespace Prairie {

// Adds the game's systems to the pipeline in their one fixed order.
void AddGameSystems(Ecs::SystemPipeline& pipeline);
// Adds the seven event clears, after every system.
void AddEventClears(Ecs::SystemPipeline& pipeline);
// The full order of steps the game's pipeline follows, systems then clears.
const std::vector<std::string>& PipelineOrder();

} // namespace Prairie
