#pragma once

#include "tools/Balance.h"

#include <filesystem>
#include <string>

namespace Prairie {

// Where a balance run's games come from: this executable, run headless in a child process each.
struct ChildRunSetup {
    std::filesystem::path executable;
    std::filesystem::path assets;
    // The human bot's KEY=VALUE,... settings, given on as they are.
    std::string bot;
    // A folder for the runs' traces and saved progress.
    std::filesystem::path folder;
    int fullHealth = 5;
};

// Plays a level as `prairie --headless --autoplay human` in a process of its own and reads its trace.
PlayLevel ChildProcessPlayer(const ChildRunSetup& setup);

} // namespace Prairie
