#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Prairie {

// One problem found in the assets, written as "file: pointer: message".
struct AssetProblem {
    std::string file;
    std::string pointer;
    std::string message;
    std::string ToString() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
};

// Checks the game's assets: every file when `files` is empty, else the files given (paths from the
// working folder or absolute ones, or else paths in the assets folder; what a file outside the
// assets folder refers to still comes from the assets folder). Beyond what the loader refuses, it finds
// content that would load but could not be played: levels without a stop, nested stops, enemies that could
// never die, shooters without a muzzle, explosives that could never go off, effects that would never end, a
// short effect list, no shot sound.
std::vector<AssetProblem> ValidateAssets(const std::filesystem::path& assets,
                                         const std::vector<std::string>& files);

} // namespace Prairie
