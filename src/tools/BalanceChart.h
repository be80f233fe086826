#pragma once

#include "tools/Balance.h"

#include <filesystem>
#include <vector>

namespace Prairie {

// Writes a PNG bar chart of the win rate by level, the player models' bars side by side under a
// legend of their settings, with the bands the typical curve keeps to; each level is labelled with its
// place in the game's list (`numbers`, in the order of the figures), and the labels are drawn with the
// fonts of the assets folder `assets`.
Engine::Status WriteBalanceChart(const std::filesystem::path& file, const std::vector<PlayerFigures>& players,
                                 const std::vector<int>& numbers, const std::filesystem::path& assets);

} // namespace Prairie
