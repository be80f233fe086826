#pragma once

#include "tools/Balance.h"

#include <filesystem>

namespace Prairie {

// Writes a PNG bar chart of the win rate by level, the player models' bars side by side under a
// legend of their settings, with the bands the typical curve keeps to; its labels are drawn with the
// fonts of the assets folder `assets`.
Engine::Status WriteBalanceChart(const std::filesystem::path& file, const std::vector<PlayerFigures>& players,
                                 const std::filesystem::path& assets);

} // namespace Prairie
