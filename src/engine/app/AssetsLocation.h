#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// Finds the assets folder: the one given, else beside the executable, else the installed share
// folder, else (development builds only) the source tree the build came from. A folder counts when
// it holds scenes.json.
std::optional<std::filesystem::path> FindAssets(const std::filesystem::path& given,
                                                const std::filesystem::path& executable);

} // namespace Engine
