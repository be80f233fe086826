#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Engine {

// How the local advertising network behaves. Chances are fractions from 0 to 1; times are seconds of
// unscaled frame time, so they run on while the game is paused and the same in every headless run.
struct AdSettings {
    // Chance that a load finds an advertisement to fill the request.
    float fill = 1.0f;
    // Seconds from a load request to its outcome.
    float latency = 0.5f;
    // Chance that a filled load still fails with an error.
    float loadFail = 0.0f;
    // Chance that showing a loaded advertisement fails.
    float showFail = 0.0f;
    // Seconds an interstitial runs before it may be closed.
    float countdown = 3.0f;
    // Seconds a rewarded advertisement runs before it grants its reward.
    float rewardCountdown = 5.0f;
    // Seconds a finished advertisement stays up before it closes itself, for a viewer who waits.
    float linger = 2.0f;
    // No network: nothing loads and reachability reads as not reachable.
    bool offline = false;
};

// Applies "KEY=VALUE,..." (keys fill, latency, load_fail, show_fail, countdown, reward_countdown,
// linger, and file=PATH: a JSON file of the same keys, applied before the others). An empty text
// changes nothing. On an error the settings are left as they were.
Status ApplyAdOptions(const std::string& options, AdSettings& settings);
// Applies a settings file: {"fill": 0.8, "latency": 1.5, "offline": false, ...}.
Status ApplyAdSettingsFile(const std::filesystem::path& file, AdSettings& settings);
Status ApplyAdSettingsJson(const nlohmann::json& value, const std::string& fileName, AdSettings& settings);

} // namespace Engine
