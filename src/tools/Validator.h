#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Prairie {

// Checks the game's assets: every file when `files` is empty, else the files given (paths from the
// working folder or absolute ones, or else paths in the assets folder; what a file outside the
// assets folder refers to still comes from the assets folder; a folder stands for every asset file
// below it, and a path that is not an asset file is a problem), and returns each problem found, with
// its file and JSON pointer. Beyond what the loader refuses, it finds content that would load but
// could not be played: levels without a stop, nested stops, enemies that could never die or that stand
// outside every stop, hostages outside every stop, shooters without a muzzle, explosives that could
// never go off, effects that would never end, a short effect list, no shot sound, an entry behaviour
// without what the start hands over. What plays but plays badly goes to `warnings` when given: an
// enemy that, seen from its stop, shows a body smaller than a thumb can hit.
std::vector<Engine::Error> ValidateAssets(const std::filesystem::path& assets,
                                          const std::vector<std::string>& files,
                                          std::vector<Engine::Error>* warnings = nullptr);

} // namespace Prairie
