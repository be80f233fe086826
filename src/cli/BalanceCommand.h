// `prairie balance`: plays every level many times with the human bot and prints how hard each is.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace Prairie::Cli {

struct BalanceOptions {
    int seeds = 50;
    int jobs = 6;
    std::string bot;
    std::string players;
    std::vector<int> levels;
    std::string json = "balance.json";
    std::string chart = "balance.png";
};

class BalanceCommand {
public:
    void AddTo(CLI::App& app);
    bool Chosen() const { return command_->parsed(); }
    // Plays every level (or those given) with the human bot over many seeds, in child processes, once
    // for each player model, and
    // prints each level's figures; writes them as JSON and a chart of the win rate by level too.
    int Run(const std::string& assetsOption, const char* executable) const;

private:
    CLI::App* command_ = nullptr;
    BalanceOptions options_;
};

} // namespace Prairie::Cli
