/*
 * Measures how hard the levels are: a bot plays each chosen level over many seeds in child runs,
 * and the outcomes become a printed table, a JSON file and a chart. AddTo binds the command-line
 * options to options_, so parsing has to happen before Run reads them. Run first loads the
 * configuration in this process to learn the level paths and the player's full health, then hands
 * both to the child runs, one player model after another. A scratch folder is shared by that load
 * and the children, and each return after its creation removes it first.
 */
#include "cli/BalanceCommand.h"

#include "cli/CommandLine.h"
#include "core/GameConfig.h"
#include "engine/app/AssetsLocation.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Result.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "tools/Balance.h"
#include "tools/BalanceChart.h"
#include "tools/ChildRun.h"
#include "tools/HumanBotSettings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Prairie::Cli {

namespace {

// What balance needs of the configuration: the level files and the player's full health.
struct Configuration {
    std::vector<std::string> levels;
    // Stands only until ReadConfiguration copies playerHealth over it.
    int fullHealth = 5;
};

// Reads the configuration as the game reads it, so that a broken one is refused in the same words.
// `scratch` takes the throw-away progress of the engine that reads it.
Engine::Result<Configuration> ReadConfiguration(const std::filesystem::path& assets,
                                                const std::filesystem::path& scratch) {
    Engine::EngineSettings settings;
    settings.assets = assets;
    settings.prefsFile = scratch / "prefs.json";
    settings.headless = true;
    Engine::Runtime runtime(settings);
    RegisterGameTypes(runtime.Types());
    const std::string file = "config/game.json";
    const Engine::Result<std::shared_ptr<GameConfig>> config = runtime.Assets().Load<GameConfig>(file);
    if (!config)
        return config.GetError();
    Configuration read;
    const std::vector<std::shared_ptr<Engine::Template>>& levels = config.Value()->levels;
    for (size_t i = 0; i < levels.size(); ++i) {
        // A null entry refuses the whole configuration, and the error points at it by index: a
        // null third entry is reported at "/levels/2".
        if (!levels[i])
            return Engine::Error{file, "/levels/" + std::to_string(i), "expected a level's path, found null"};
        // The paths are kept as strings because the runtime that loaded the templates is destroyed
        // when this function returns.
        read.levels.push_back(levels[i]->Path());
    }
    // Run relies on at least one level: its message for a bad index prints `all.size() - 1`, which
    // would wrap around for an empty list.
    if (read.levels.empty())
        return Engine::Error{file, "/levels", "lists no levels"};
    read.fullHealth = config.Value()->playerHealth;
    return read;
}

} // namespace

void BalanceCommand::AddTo(CLI::App& app) {
    // The options below hold references to the fields of options_, so this object must stay in
    // place until the command line has been parsed.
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
                // Parsed here only to check the text; Run parses it again for the models. CLI11
                // takes an empty string as acceptance and any other as the error to show.
                const auto players = ParsePlayers(text);
                return players ? std::string() : players.GetError().message;
            },
            "NAME,..."));
    // The indices cannot be checked against the number of levels yet, since the configuration is
    // not read until Run.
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
    // The children's traces and progress go to a folder of this run's own, taken away at the end.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("prairie-balance-" + std::to_string(Engine::Platform::ProcessId()));
    // Also receives the outcome of the later remove_all calls, where it is not looked at: a failed
    // clean-up neither throws nor changes the exit code.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "prairie: cannot make '%s': %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const Engine::Result<Configuration> config = ReadConfiguration(*assets, folder);
    if (!config) {
        std::filesystem::remove_all(folder, error);
        std::fprintf(stderr, "prairie: %s\n", config.GetError().ToString().c_str());
        return 1;
    }
    const std::vector<std::string>& all = config.Value().levels;
    BalanceSetup setup;
    for (const int index : options.levels) {
        // With 12 levels, 0 to 11 pass, while -1 and 12 are refused. The sign is tested before the
        // cast to size_t below.
        if (index < 0 || index >= static_cast<int>(all.size())) {
            std::filesystem::remove_all(folder, error);
            std::fprintf(stderr, "prairie: --levels: there is no level %d (0 to %zu)\n", index,
                         all.size() - 1);
            return UsageExit;
        }
        // Keeps the order given and any repeats, so `--levels 3,3` enters that level twice.
        setup.levels.push_back(all[static_cast<size_t>(index)]);
    }
    // Runs parallel to setup.levels and gives the chart each level's index in the configuration:
    // `--levels 4,7` yields 4 and 7, not 0 and 1.
    std::vector<int> numbers = options.levels;
    if (options.levels.empty()) {
        setup.levels = all;
        for (size_t i = 0; i < all.size(); ++i)
            numbers.push_back(static_cast<int>(i));
    }
    setup.seeds = options.seeds;
    setup.jobs = options.jobs;
    // On a terminal the count is rewritten in place; in a log it shows every tenth of the way.
    setup.progress = [tty = Engine::Platform::ErrorOutputIsTerminal()](int done, int total) {
        // For 250 runs the log gets a line at 25, 50 and so on. With fewer than ten, total / 10 is
        // 0, and the max makes the step 1 instead of dividing by zero.
        if (tty)
            std::fprintf(stderr, "\rbalance: %d of %d runs%s", done, total, done == total ? "\n" : "");
        else if (done == total || done % std::max(1, total / 10) == 0)
            std::fprintf(stderr, "balance: %d of %d runs\n", done, total);
    };

    // Without --players the bot's defaults play, under the name of the model they are.
    Engine::Result<std::vector<PlayerModel>> players =
        ParsePlayers(options.players.empty() ? "typical" : options.players);
    if (!players) {
        std::filesystem::remove_all(folder, error);
        std::fprintf(stderr, "prairie: %s\n", players.GetError().ToString().c_str());
        return UsageExit;
    }
    // The default model with changed settings is no longer "typical", so its figures get another
    // name. Models named with --players keep their names even when --bot changes them.
    if (options.players.empty() && !options.bot.empty())
        players.Value().front().name = "custom";

    ChildRunSetup child;
    child.executable = Engine::Platform::ExecutableFile(executable);
    child.assets = *assets;
    child.fullHealth = config.Value().fullHealth;
    child.folder = folder;
    std::vector<PlayerFigures> figures;
    for (PlayerModel& player : players.Value()) {
        // --bot changes each model's settings; it was checked when the options were read.
        ApplyBotOptions(options.bot, player.settings);
        // Has to follow ApplyBotOptions, and precede ChildProcessPlayer(child) below, for the
        // children to play with the changed settings. The rest of `child` is the same for each
        // model.
        child.bot = BotOptionsText(player.settings);
        if (players.Value().size() > 1)
            std::fprintf(stderr, "balance: %s\n", player.name.c_str());
        // A failure here ends the command with nothing printed or written, even for models that
        // have already finished.
        const Engine::Result<std::vector<LevelFigures>> levels = RunBalance(setup, ChildProcessPlayer(child));
        if (!levels) {
            std::filesystem::remove_all(child.folder, error);
            std::fprintf(stderr, "prairie: %s\n", levels.GetError().ToString().c_str());
            return 1;
        }
        figures.push_back({player, levels.Value()});
    }
    std::filesystem::remove_all(child.folder, error);
    // The table goes to standard output and the progress to standard error, so redirecting the
    // output captures the table without the counts.
    std::printf("%s", BalanceTable(figures).c_str());
    // Both files are tried, and each one that cannot be written is told with its path and why.
    bool written = true;
    // Both writes run while the list is built, before the first status is looked at, so a failed
    // JSON file does not keep the chart from being tried.
    for (const Engine::Status& status :
         {Engine::WriteWholeFile(options.json, BalanceJson(figures).dump(2) + "\n"),
          WriteBalanceChart(options.chart, figures, numbers, *assets)})
        if (!status) {
            std::fprintf(stderr, "prairie: %s\n", status.GetError().message.c_str());
            written = false;
        }
    // The table has already been printed by now; only the exit code and the messages tell of the
    // file that failed.
    if (!written)
        return 1;
    std::printf("figures in %s, chart in %s\n", options.json.c_str(), options.chart.c_str());
    return 0;
}

} // namespace Prairie::Cli
