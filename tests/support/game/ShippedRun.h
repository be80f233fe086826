#pragma once

#include "tools/PlaySession.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Testing {

// One headless run of the shipped game, as `prairie --headless` runs it.
struct Outcome {
    nlohmann::json summary;
    std::vector<std::string> trace;
};

// Called before every frame; the runtime is there from the first call on.
using FrameHook = std::function<void(Engine::Runtime&, int frame)>;

constexpr int MinuteOfFrames = 60 * 60;

// Offline, no advertisement loads (their latency runs on the wall clock's stand-in, not game time).
Outcome PlayShipped(const Prairie::SessionOptions& options, uint32_t seed, int maxFrames,
                    const FrameHook& hook = {}, bool offline = false);
// The level files of the shipped game, in play order.
std::vector<std::string> ShippedLevels();

} // namespace Testing
