/*
 * Plays many seeded runs of each level on several threads and boils them down to figures for a
 * table or JSON. Workers share an atomic counter that hands out run indices, and each result lands
 * in a slot fixed by its level and seed. Once all the threads have joined, the slots are read in
 * order and averaged level by level. A run's own numbers can be taken from its trace, read line by
 * line up to the event that ends the level.
 */
#include "tools/Balance.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>

namespace Prairie {

namespace {

// Gather enters each of these causes at zero, and BalanceTable looks them up with at(), which
// throws on a missing key; a column added to the table needs its cause here too.
const char* const Causes[] = {"head", "body", "explosion", "fall"};

// Takes the values by copy, so sorting leaves the caller's order alone. An even count gives the
// mean of the middle two: 10, 20, 40, 50 gives 30.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Time and health are collected from won runs only, while shots and kills are summed over lost
// runs as well.
LevelFigures Gather(const std::string& level, const std::vector<BalanceRun>& runs) {
    LevelFigures figures;
    figures.level = level;
    figures.runs = static_cast<int>(runs.size());
    std::vector<double> seconds, health;
    int kills = 0, shots = 0;
    for (const char* cause : Causes)
        figures.killsByCause[cause] = 0.0;
    for (const BalanceRun& run : runs) {
        if (run.won) {
            seconds.push_back(run.seconds);
            health.push_back(run.health);
        }
        shots += run.shots;
        for (const auto& [cause, count] : run.killsByCause) {
            // A cause outside the fixed list gets an entry of its own here; it counts towards
            // shots per kill and reaches the JSON, though the table has no column for it.
            figures.killsByCause[cause] += count;
            kills += count;
        }
    }
    if (!runs.empty()) {
        // `seconds` holds one entry for each won run, so its size is the number of wins: 30
        // entries from 50 runs give 0.6.
        figures.winRate = static_cast<double>(seconds.size()) / static_cast<double>(runs.size());
        for (auto& [cause, count] : figures.killsByCause)
            count /= static_cast<double>(runs.size());
    }
    figures.medianSeconds = Median(seconds);
    figures.medianHealth = Median(health);
    // Total shots over total kills, not a mean of each run's ratio: 30 shots and 12 kills give
    // 2.5. Without kills it stays zero rather than dividing by zero.
    figures.shotsPerKill = kills > 0 ? static_cast<double>(shots) / kills : 0.0;
    return figures;
}

// Rounds to the nearest multiple of `step`: 0.1237 with a step of 0.001 becomes 124 steps, or
// 0.124.
double Rounded(double value, double step) {
    return std::round(value / step) * step;
}

} // namespace

Engine::Result<std::vector<LevelFigures>> RunBalance(const BalanceSetup& setup, const PlayLevel& play) {
    const int total = static_cast<int>(setup.levels.size()) * setup.seeds;
    // Sized before any thread starts and never resized while they run; each index goes to one
    // worker, so the slots are written without a lock.
    std::vector<std::optional<Engine::Result<BalanceRun>>> results(static_cast<size_t>(total));
    std::atomic<int> next = 0;
    std::atomic<int> done = 0;
    std::mutex progress;
    auto worker = [&] {
        for (int index = next++; index < total; index = next++) {
            // With 50 seeds, index 120 is level 2 (120 / 50) and seed 21 (120 % 50 + 1). The
            // reading loop below relies on the same layout.
            const std::string& level = setup.levels[static_cast<size_t>(index / setup.seeds)];
            const uint32_t seed = static_cast<uint32_t>(index % setup.seeds + 1);
            // Called from several threads at once when there is more than one job, so `play` must
            // not depend on unguarded shared state.
            results[static_cast<size_t>(index)] = play(level, seed);
            const int finished = ++done;
            if (setup.progress) {
                // The lock keeps calls to the progress callback from overlapping, so the callback
                // needs none of its own.
                const std::lock_guard lock(progress);
                setup.progress(finished, total);
            }
        }
    };
    std::vector<std::thread> workers;
    // There are never more workers than runs, and at least one even for zero jobs; with no runs
    // that one finds nothing to do and ends.
    for (int job = 0; job < std::max(1, std::min(setup.jobs, total)); ++job)
        workers.emplace_back(worker);
    // The joins must come before any slot is read: they guarantee that every slot is filled and
    // its contents are visible to this thread.
    for (std::thread& thread : workers)
        thread.join();

    std::vector<LevelFigures> figures;
    for (size_t level = 0; level < setup.levels.size(); ++level) {
        std::vector<BalanceRun> runs;
        for (int seed = 0; seed < setup.seeds; ++seed) {
            const Engine::Result<BalanceRun>& run = *results[level * static_cast<size_t>(setup.seeds) + seed];
            // One failed run fails the whole balance. The error returned is the first by level and
            // seed, not the first to occur, and by then the other runs have been played too.
            if (!run)
                return run.GetError();
            runs.push_back(run.Value());
        }
        figures.push_back(Gather(setup.levels[level], runs));
    }
    return figures;
}

Engine::Result<BalanceRun> ReadRunTrace(const std::filesystem::path& trace, int fullHealth) {
    std::ifstream in(trace);
    if (!in)
        return Engine::Error{trace.string(), "", "cannot read the run's trace"};
    BalanceRun run;
    // Damage events carry the health left, not the loss, so a run without any keeps this starting
    // value.
    run.health = fullHealth;
    double startedAt = 0.0;
    bool ended = false;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a malformed or empty line parses to a discarded value, which
        // is no object and so fails the test below.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (!event.is_object() || !event.contains("event"))
            return Engine::Error{trace.string(), "", "a line that is no trace event"};
        const std::string name = event.value("event", "");
        const double time = event.value("time", 0.0);
        if (name == "game started")
            startedAt = time;
        else if (name == "volley")
            ++run.shots;
        else if (name == "enemy killed")
            ++run.killsByCause[event.value("cause", "")];
        else if (name == "player damage")
            run.health = event.value("health", 0);
        else if (name == "level completed" || name == "level failed") {
            // The first end event settles the run and later lines are not read. Started at 2.5 and
            // completed at 40, a run took 37.5 seconds; a failed one reports 0.
            run.won = name == "level completed";
            run.seconds = run.won ? time - startedAt : 0.0;
            ended = true;
            break;
        }
    }
    if (!ended)
        return Engine::Error{trace.string(), "", "the run ended before its level did"};
    return run;
}

std::string BalanceTable(const std::vector<PlayerFigures>& players) {
    std::string table;
    // Holds one formatted row at a time; snprintf cuts a longer row to fit instead of writing past
    // the end.
    char line[256];
    for (const PlayerFigures& player : players) {
        table += (table.empty() ? "" : "\n") + player.player.name + " (" +
                 DescribeSettings(player.player.settings) + ")\n";
        std::snprintf(line, sizeof line, "%-34s %5s %6s %7s %6s %5s %5s %5s %5s %6s\n", "level", "runs",
                      "win%", "clear s", "health", "head", "body", "blast", "fall", "shots/k");
        table += line;
        for (const LevelFigures& level : player.levels) {
            std::snprintf(line, sizeof line, "%-34s %5d %6.1f %7.1f %6.1f %5.2f %5.2f %5.2f %5.2f %6.2f\n",
                          level.level.c_str(), level.runs, level.winRate * 100.0, level.medianSeconds,
                          level.medianHealth, level.killsByCause.at("head"), level.killsByCause.at("body"),
                          level.killsByCause.at("explosion"), level.killsByCause.at("fall"),
                          level.shotsPerKill);
            table += line;
        }
    }
    if (players.size() < 2)
        return table;
    table += "\nwin % by player model\n";
    std::snprintf(line, sizeof line, "%-34s", "level");
    table += line;
    for (const PlayerFigures& player : players) {
        std::snprintf(line, sizeof line, " %8s", player.player.name.c_str());
        table += line;
    }
    table += "\n";
    // Rows come from the first player's levels and the others are indexed alike, so every player
    // needs the same levels in the same order.
    for (size_t level = 0; level < players.front().levels.size(); ++level) {
        std::snprintf(line, sizeof line, "%-34s", players.front().levels[level].level.c_str());
        table += line;
        for (const PlayerFigures& player : players) {
            std::snprintf(line, sizeof line, " %8.1f", player.levels[level].winRate * 100.0);
            table += line;
        }
        table += "\n";
    }
    return table;
}

nlohmann::json BalanceJson(const std::vector<PlayerFigures>& players) {
    nlohmann::json models = nlohmann::json::array();
    for (const PlayerFigures& player : players) {
        nlohmann::json levels = nlohmann::json::array();
        for (const LevelFigures& level : player.levels) {
            nlohmann::json kills = nlohmann::json::object();
            for (const auto& [cause, count] : level.killsByCause)
                kills[cause] = Rounded(count, 0.001);
            levels.push_back({{"level", level.level},
                              {"runs", level.runs},
                              {"winRate", Rounded(level.winRate, 0.001)},
                              {"medianSecondsToClear", Rounded(level.medianSeconds, 0.001)},
                              {"medianHealthLeft", Rounded(level.medianHealth, 0.001)},
                              {"killsPerRunByCause", kills},
                              {"shotsPerKill", Rounded(level.shotsPerKill, 0.001)}});
        }
        const HumanBotSettings& settings = player.player.settings;
        models.push_back({{"name", player.player.name},
                          {"settings",
                           {{"reaction", Rounded(settings.reaction, 0.001)},
                            {"reactionSpread", Rounded(settings.reactionSpread, 0.001)},
                            {"aimSpeed", Rounded(settings.aimSpeed, 0.001)},
                            {"aimError", Rounded(settings.aimError, 0.001)},
                            {"tapInterval", Rounded(settings.tapInterval, 0.001)},
                            {"explosiveChance", Rounded(settings.explosiveChance, 0.001)},
                            {"bonusDelay", Rounded(settings.bonusDelay, 0.001)}}},
                          {"levels", levels}});
    }
    return {{"players", models}};
}

} // namespace Prairie
