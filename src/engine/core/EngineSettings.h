#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

// How one run of the engine is set up: where its assets and saved progress live, its seed, and
// whether it has a window.
struct EngineSettings {
    std::filesystem::path assets;
    std::filesystem::path prefsFile;
    uint32_t seed = 1;
    bool headless = true;
    // The local advertising network's behaviour: "KEY=VALUE,..." (see engine/sdk/AdSettings.h).
    std::string adsOptions;
    // No network: the local SDKs see it as not reachable.
    bool offline = false;
};

} // namespace Engine
