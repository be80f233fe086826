#include "cli/BalanceCommand.h"

#include "cli/CommandLine.h"
#include "engine/app/AssetsLocation.h"
#include "engine/core/Result.h"
#include "engine/platform/Platform.h"
#include "tools/Balance.h"
#include "tools/BalanceChart.h"
#include "tools/ChildRun.h"
#include "tools/HumanBotSettings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Prairie::Cli {

void BalanceCommand::AddTo(CLI::App& app) {
    command_ = app.add_subcommand(
        "balance", "play every level many times with the human bot and print how hard each one is");
    command_->add_option("--seeds", options_.seeds, "runs of each level, seeds 1 to N (default 50)")
        ->check(CLI::Range(1, 100000));
    command_->add_option("--jobs", options_.jobs, "runs at the same time (default 6)")
        ->check(CLI::Range(1, 256));
    command_->add_option("--bot", options_.bot, "the human bot's settings, KEY=VALUE,... as for --bot")
        ->check(BotOptionsCheck());
    command_
        ->add_option(
            "--players", options_.players,
            "player models, NAME,...: casual, typical, skilled (default typical, the bot's defaults; "
            "--bot changes each)")
        ->check(CLI::Validator(
            [](std::string& text) {
                const auto players = ParsePlayers(text);
                return players ? std::string() : players.GetError().message;
            },
            "NAME,..."));
    command_->add_option("--levels", options_.levels, "only these level indices (default all)")
        ->delimiter(',');
    command_->add_option("--json", options_.json, "file for the figures (default balance.json)")
        ->type_name("FILE");
    command_->add_option("--chart", options_.chart, "PNG chart of win rate by level (default balance.png)")
        ->type_name("FILE");
}

int BalanceCommand::Run(const std::string& assetsOption, const char* executable) const {
    const BalanceOptions& options = options_;
    const auto assets = Engine::FindAssets(assetsOption, executable);
    if (!assets) {
        std::fprintf(stderr, "prairie: no assets folder found\n");
        return 1;
    }
    std::ifstream in(*assets / "config" / "game.json");
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (!config.is_object() || !config.contains("levels") || !config["levels"].is_array()) {
        std::fprintf(stderr, "prairie: config/game.json lists no levels\n");
        return 1;
    }
    BalanceSetup setup;
    const std::vector<std::string> all = config["levels"].get<std::vector<std::string>>();
    for (const int index : options.levels) {
        if (index < 0 || index >= static_cast<int>(all.size())) {
            std::fprintf(stderr, "prairie: --levels: there is no level %d (0 to %zu)\n", index,
                         all.size() - 1);
            return UsageExit;
        }
        setup.levels.push_back(all[static_cast<size_t>(index)]);
    }
    if (options.levels.empty())
        setup.levels = all;
    setup.seeds = options.seeds;
    setup.jobs = options.jobs;
    // On a terminal the count is rewritten in place; in a log it shows every tenth of the way.
    setup.progress = [tty = Engine::Platform::ErrorOutputIsTerminal()](int done, int total) {
        if (tty)
            std::fprintf(stderr, "\rbalance: %d of %d runs%s", done, total, done == total ? "\n" : "");
        else if (done == total || done % std::max(1, total / 10) == 0)
            std::fprintf(stderr, "balance: %d of %d runs\n", done, total);
    };

    // Without --players the bot's defaults play, under the name of the model they are.
    Engine::Result<std::vector<PlayerModel>> players =
        ParsePlayers(options.players.empty() ? "typical" : options.players);
    if (!players) {
        std::fprintf(stderr, "prairie: %s\n", players.GetError().ToString().c_str());
        return UsageExit;
    }
    if (options.players.empty() && !options.bot.empty())
        players.Value().front().name = "custom";

    ChildRunSetup child;
    child.executable = Engine::Platform::ExecutableFile(executable);
    child.assets = *assets;
    child.fullHealth = config.value("playerHealth", 5);
    child.folder = std::filesystem::temp_directory_path() /
                   ("prairie-balance-" + std::to_string(Engine::Platform::ProcessId()));
    std::error_code error;
    std::filesystem::create_directories(child.folder, error);
    if (error) {
        std::fprintf(stderr, "prairie: cannot make %s\n", child.folder.c_str());
        return 1;
    }
    std::vector<PlayerFigures> figures;
    for (PlayerModel& player : players.Value()) {
        // --bot changes each model's settings; it was checked when the options were read.
        ApplyBotOptions(options.bot, player.settings);
        child.bot = BotOptionsText(player.settings);
        if (players.Value().size() > 1)
            std::fprintf(stderr, "balance: %s\n", player.name.c_str());
        const Engine::Result<std::vector<LevelFigures>> levels = RunBalance(setup, ChildProcessPlayer(child));
        if (!levels) {
            std::filesystem::remove_all(child.folder, error);
            std::fprintf(stderr, "prairie: %s\n", levels.GetError().ToString().c_str());
            return 1;
        }
        figures.push_back({player, levels.Value()});
    }
    std::filesystem::remove_all(child.folder, error);
    std::printf("%s", BalanceTable(figures).c_str());
    std::ofstream json(options.json);
    json << BalanceJson(figures).dump(2) << '\n';
    if (!json) {
        std::fprintf(stderr, "prairie: cannot write %s\n", options.json.c_str());
        return 1;
    }
    if (const Engine::Status written = WriteBalanceChart(options.chart, figures, *assets); !written) {
        std::fprintf(stderr, "prairie: %s\n", written.GetError().ToString().c_str());
        return 1;
    }
    std::printf("figures in %s, chart in %s\n", options.json.c_str(), options.chart.c_str());
    return 0;
}

} // namespace Prairie::Cli
