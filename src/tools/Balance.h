#pragma once

#include "engine/core/Result.h"
#include "tools/HumanBotSettings.h"

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Prairie {

// How one run of a level went, read from its trace.
struct BalanceRun {
    bool won = false;
    // Seconds from the start of play to the level's completion (won runs only).
    double seconds = 0.0;
    int health = 0;
    int shots = 0;
    std::map<std::string, int> killsByCause;
};

// The figures of one level over all its runs.
struct LevelFigures {
    std::string level;
    int runs = 0;
    double winRate = 0.0;
    // Medians over the won runs; zero when no run was won.
    double medianSeconds = 0.0;
    double medianHealth = 0.0;
    // Kills a run, by cause (body, head, explosion, fall).
    std::map<std::string, double> killsByCause;
    double shotsPerKill = 0.0;
};

// Plays one level (an asset path) with one seed and says how it went.
using PlayLevel = std::function<Engine::Result<BalanceRun>(const std::string& level, uint32_t seed)>;

struct BalanceSetup {
    std::vector<std::string> levels;
    int seeds = 50;
    int jobs = 1;
    // Called after each run with the runs done so far and the total.
    std::function<void(int done, int total)> progress;
};

// Plays every level with seeds 1..N, `jobs` runs at a time, and gathers each level's figures; the
// figures depend only on the runs, never on the order they finished in.
Engine::Result<std::vector<LevelFigures>> RunBalance(const BalanceSetup& setup, const PlayLevel& play);

// Reads a run's trace (one JSON event a line) for a player who starts with `fullHealth`.
Engine::Result<BalanceRun> ReadRunTrace(const std::filesystem::path& trace, int fullHealth);

// One player model's figures over the levels.
struct PlayerFigures {
    PlayerModel player;
    std::vector<LevelFigures> levels;
};

// The figures as fixed-width tables, one a player model headed by its settings, one level a line,
// then (for several models) the win rates side by side; and as JSON with each model's settings.
std::string BalanceTable(const std::vector<PlayerFigures>& players);
nlohmann::json BalanceJson(const std::vector<PlayerFigures>& players);

} // namespace Prairie
