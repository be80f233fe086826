#include "engine/app/AssetsLocation.h"

#include "engine/platform/Platform.h"

#include <system_error>
#include <vector>

namespace Engine {

namespace {
bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "scenes.json", error);
}
} // namespace

std::optional<std::filesystem::path> FindAssets(const std::filesystem::path& given,
                                                const std::filesystem::path& executable) {
    if (!given.empty())
        return HoldsAssets(given) ? std::optional(given) : std::nullopt;
    std::error_code error;
    // Started through PATH the name says nothing of the folder: the running executable's own path does.
    const std::filesystem::path running =
        executable.has_parent_path() ? executable : Platform::ExecutableFile(executable);
    const std::filesystem::path exe = std::filesystem::weakly_canonical(running, error);
    const std::filesystem::path exeDir = exe.parent_path();
    const std::vector<std::filesystem::path> candidates = {
        exeDir / "assets",
        exeDir.parent_path() / "share" / "prairie" / "assets",
#ifdef PRAIRIE_SOURCE_ASSETS
        // Development builds only: a shipped build finds its assets from where it was installed.
        std::filesystem::path(PRAIRIE_SOURCE_ASSETS),
#endif
    };
    for (const auto& candidate : candidates)
        if (HoldsAssets(candidate))
            return candidate;
    return std::nullopt;
}

} // namespace Engine
