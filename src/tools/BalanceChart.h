#pragma once

#include "tools/Balance.h"

#include <filesystem>

namespace Prairie {

// Writes a PNG bar chart of the win rate by level, with the bands the curve should keep to; its
// labels are drawn with the fonts of the assets folder `assets`.
Engine::Status WriteBalanceChart(const std::filesystem::path& file, const std::vector<LevelFigures>& figures,
                                 const std::filesystem::path& assets);

} // namespace Prairie
