#pragma once

#include "tools/Balance.h"

#include <filesystem>

namespace Prairie {

// Writes a PNG bar chart of the win rate by level, with the bands the curve should keep to.
Engine::Status WriteBalanceChart(const std::filesystem::path& file, const std::vector<LevelFigures>& figures);

} // namespace Prairie
