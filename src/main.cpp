// The command line: plays the game in a window, or headless for tests and bots.
#include "core/GameTypes.h"
#include "engine/app/AssetsLocation.h"
#include "engine/app/CrashGuard.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/PlayerSettings.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/app/WindowSettings.h"
#include "engine/app/WindowedRun.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/sdk/AdSettings.h"
#include "tools/Balance.h"
#include "tools/BalanceChart.h"
#include "tools/ChildRun.h"
#include "tools/HumanBotSettings.h"
#include "tools/PlaySession.h"
#include "tools/ScreenshotMaker.h"
#include "tools/Validator.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Exit status of a command line that cannot be used, such as a parse error or a level index out of
// range. Work that was started and failed gives 1.
constexpr int UsageExit = 2;

// The parser writes straight into these fields, so the values here are the defaults of the options
// and the object must live through the parse. framesGiven, dtGiven and some of the session's
// fields are worked out by main afterwards.
struct Options {
    bool headless = false;
    // Headless: frames to step. In a window: frames to play before closing, when given.
    int frames = 600;
    // Taken from the presence of the option, not its value: --frames 600 equals the default but
    // must still close a window after 600 frames.
    bool framesGiven = false;
    std::string window;
    bool gles = false;
    float dt = 1.0f / 60.0f;
    // In a window frames take measured time unless --dt fixes their length. A --screenshot names
    // a frame, which is one moment of the run only when every frame is the same length, so it
    // steps fixed frames too.
    bool dtGiven = false;
    // Headless, the same seed with the same --dt and the same input is the setting for a
    // repeatable run; balance varies it from run to run.
    unsigned seed = 1;
    std::string prefs;
    std::string assets;
    std::string ads;
    bool offline = false;
    Prairie::SessionOptions session;
};

// Range checks let NaN through (every comparison with it is false), so floats are checked first.
CLI::Validator FiniteNumber() {
    // The parser takes an empty string as a pass and any other as the error to show.
    return CLI::Validator(
        [](std::string& text) {
            char* end = nullptr;
            // strtod turns "nan" and "inf" into values, and "1e999" overflows to infinity, so
            // reading the text alone does not prove it usable.
            const double value = std::strtod(text.c_str(), &end);
            // The whole text must be used up: "0.5s" stops at the "s" and is refused. Empty text
            // needs its own test, because there the start and the end are the same place.
            if (text.empty() || end != text.c_str() + text.size())
                return std::string("expected a number, found '" + text + "'");
            return std::isfinite(value) ? std::string()
                                        : std::string("expected a finite number, found '" + text + "'");
        },
        "NUMBER");
}

// An empty path would quietly mean "no file" and the run would do less than asked.
CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) {
            return text.empty() ? std::string("expected a path, found an empty one") : std::string();
        },
        "PATH");
}

// A bot's run stops by itself when its level is over; this only bounds a run that cannot end.
constexpr int AutoplayFrameLimit = 60 * 60 * 15;

// Runs one session to its end and gives the process's exit status. A null window means headless:
// the loop is then here, while with a window RunWindowed owns it and calls the same two session
// hooks around each frame.
int Play(Engine::Runtime& engine, Engine::Window* window, const Options& options) {
    Prairie::PlaySession session(engine, options.session);
    if (Engine::Status status = session.Begin(); !status) {
        std::fprintf(stderr, "prairie: %s\n", status.GetError().ToString().c_str());
        return 1;
    }
    // A watched level stays on screen after a bot's run, until the next save.
    if (window) {
        // Here -1 stands for no frame count and 0 for measured time. AfterFrame comes first in the
        // or, so it runs on every frame, even when Watching alone would keep the window open.
        const int status =
            Engine::RunWindowed(engine, *window, options.framesGiven ? options.frames : -1,
                                {[&session] { session.BeforeFrame(); },
                                 [&session] { return session.AfterFrame() || session.Watching(); }},
                                options.dtGiven ? options.dt : 0.0f);
        // The window opens where the player left it next time.
        Engine::SaveWindowPlacement(
            *engine.GetServices().prefs,
            {window->RestoredSize(), window->RestoredPosition(), window->Fullscreen()});
        return status;
    }
    // A bot or a recording brings its own end; a plain headless run has none and needs the frame
    // count to stop it.
    const bool endsByItself = options.session.autoplay || !options.session.inputFile.empty();
    // A given --frames wins in every case. Without it a plain run steps 600 frames, 10 seconds at
    // the default dt, and a bot's run may take up to 54000, 15 minutes.
    const int frames = options.framesGiven || !endsByItself ? options.frames : AutoplayFrameLimit;
    // Watching, each run's summary is printed and the next save plays the level again. A run whose
    // progress did not reach the disk says so, and fails.
    bool saved = true;
    do {
        // The count is tested before a frame is stepped, and AfterFrame may end the run sooner.
        while (session.RunFrames() < frames) {
            session.BeforeFrame();
            engine.Frame(options.dt);
            if (!session.AfterFrame())
                break;
        }
        // Saved before the summary is built, because the summary carries the result.
        saved = engine.GetServices().prefs->Save();
        nlohmann::json summary = session.Summary();
        summary["saved"] = saved;
        std::printf("%s\n", summary.dump().c_str());
        // Output to a pipe is held in a buffer, and when watching the process goes on waiting;
        // without the flush a reader would not get the line yet.
        std::fflush(stdout);
        // Errors go to stderr so that stdout holds just one JSON object per run.
        if (!saved)
            std::fprintf(stderr, "prairie: progress could not be saved to '%s'\n",
                         engine.GetServices().prefs->File().c_str());
    } while (session.WaitForReload());
    return saved ? 0 : 1;
}

// Sets up what Play needs, in a fixed order: assets, settings, window, runtime, game types, and
// only then the guarded run. A missing assets folder or a window that fails to open ends it with 1
// before the runtime exists.
int Run(const Options& options, const char* executable) {
    const auto assets = Engine::FindAssets(options.assets, executable);
    if (!assets) {
        std::fprintf(stderr, "prairie: no assets folder found%s%s\n", options.assets.empty() ? "" : " at ",
                     options.assets.c_str());
        return 1;
    }
    Engine::EngineSettings settings;
    settings.assets = *assets;
    settings.prefsFile =
        options.prefs.empty() ? Engine::PrefsStore::DefaultFile() : std::filesystem::path(options.prefs);
    settings.seed = options.seed;
    settings.adsOptions = options.ads;
    settings.offline = options.offline;

    // With --headless the display is not even asked for. Without a display the run goes on
    // headless rather than failing.
    const bool windowed = !options.headless && Engine::DisplayAvailable();
    if (!options.headless && !windowed)
        Engine::Log::Info("no display found; running headless");
    // Made before the runtime so that it outlives the renderer drawing through its context.
    std::unique_ptr<Engine::Window> window;
    if (windowed) {
        Engine::WindowSettings windowSettings;
        {
            // Read before the runtime opens the store for the run; it only looks.
            const Engine::PrefsStore saved(settings.prefsFile);
            const Engine::WindowPlacement placement = Engine::LoadWindowPlacement(saved);
            // A store with no saved size leaves the default of WindowSettings in place.
            windowSettings.size = placement.size.value_or(windowSettings.size);
            windowSettings.position = placement.position;
            windowSettings.fullscreen = placement.fullscreen;
        }
        // Replaces only the size; the saved position and fullscreen state still hold. The result
        // can be read without a test because the same function accepted this text when the option
        // was checked.
        if (!options.window.empty())
            windowSettings.size = *Engine::ParseWindowSize(options.window);
        windowSettings.gles = options.gles;
        std::string error;
        window = Engine::Window::Open(windowSettings, error);
        if (!window) {
            std::fprintf(stderr, "prairie: %s\n", error.c_str());
            return 1;
        }
    }
    // Follows from what was opened, not from the flag, so that a machine with no display gets a
    // headless runtime too.
    settings.headless = !windowed;

    Engine::Runtime engine(settings);
    // Must come before Play, since the session loads data files that name these types.
    Prairie::RegisterGameTypes(engine.Types());
    if (window)
        Engine::AddWindowModules(engine, *window);
    Engine::PrefsStore& prefs = *engine.GetServices().prefs;
    // A bare file name such as "save.json" has no parent path, so the working folder stands in;
    // "/data/p/save.json" gives "/data/p".
    const std::filesystem::path dataFolder =
        settings.prefsFile.has_parent_path() ? settings.prefsFile.parent_path() : std::filesystem::path(".");
    // The lambda borrows the locals of this function, which is enough because it is used only
    // during this call.
    const int status =
        Engine::RunGuarded(prefs, dataFolder, [&] { return Play(engine, window.get(), options); });
    // After a crash the scene may be half-changed: progress is already saved, so nothing is torn down.
    if (status == Engine::CrashExit) {
        // _Exit runs no destructors or exit handlers and need not flush the C streams, so pending
        // output is written out first.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

// Lists every problem of the assets as "file: pointer: message"; 1 when there is any.
int Validate(const std::string& assetsOption, const std::vector<std::string>& files, const char* executable) {
    const auto assets = Engine::FindAssets(assetsOption, executable);
    if (!assets) {
        std::fprintf(stderr, "prairie: no assets folder found\n");
        return 1;
    }
    // An empty list of files asks for all the assets.
    const std::vector<Engine::Error> problems = Prairie::ValidateAssets(*assets, files);
    for (const Engine::Error& problem : problems)
        std::printf("%s\n", problem.ToString().c_str());
    // Problems go to stdout and a missing folder to stderr. Both give 1, so a script tells them
    // apart by the stream.
    if (problems.empty())
        std::printf("assets are clean\n");
    return problems.empty() ? 0 : 1;
}

// Prints each registered type as "Name (behaviour|data): field, field, ...; calls: Method, ...".
int ListTypes() {
    // A registry of its own, filled the same way for the game but without a runtime, so the list
    // needs no assets, window or saved progress.
    Engine::TypeRegistry registry;
    Engine::RegisterEngineTypes(registry);
    Prairie::RegisterGameTypes(registry);
    for (const std::string& name : registry.Names()) {
        // The name comes from the registry itself, so the lookup finds it and the pointer can be
        // followed.
        const Engine::TypeInfo& info = *registry.Find(name);
        std::string line = name + (info.IsBehaviour() ? " (behaviour)" : " (data)");
        // The first field brings the colon and later ones a comma, so a type with no fields has no
        // colon here. Methods below follow the same pattern: "Name (data): a, b; calls: M".
        for (size_t i = 0; i < info.fields.size(); ++i)
            line += (i == 0 ? ": " : ", ") + info.fields[i].name;
        for (size_t i = 0; i < info.methods.size(); ++i)
            line += (i == 0 ? "; calls: " : ", ") + info.methods[i].name;
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

// Defaults of the balance subcommand; the parser overwrites those that are given.
struct BalanceOptions {
    int seeds = 50;
    int jobs = 6;
    std::string bot;
    std::vector<int> levels;
    std::string json = "balance.json";
    std::string chart = "balance.png";
};

// Plays every level (or those given) with the human bot over many seeds, in child processes, and
// prints each level's figures; writes them as JSON and a chart of the win rate by level too.
int Balance(const BalanceOptions& options, const std::string& assetsOption, const char* executable) {
    const auto assets = Engine::FindAssets(assetsOption, executable);
    if (!assets) {
        std::fprintf(stderr, "prairie: no assets folder found\n");
        return 1;
    }
    std::ifstream in(*assets / "config" / "game.json");
    // Parsing without exceptions turns a missing file or broken JSON into a value that is no
    // object, so the one test below covers these and a missing level list.
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    if (!config.is_object() || !config.contains("levels") || !config["levels"].is_array()) {
        std::fprintf(stderr, "prairie: config/game.json lists no levels\n");
        return 1;
    }
    Prairie::BalanceSetup setup;
    const std::vector<std::string> all = config["levels"].get<std::vector<std::string>>();
    for (const int index : options.levels) {
        // Checked here and not by the parser, because the number of levels is known only once the
        // config is read. With three levels 0 to 2 pass; a bad index stops the command before any
        // run starts.
        if (index < 0 || index >= static_cast<int>(all.size())) {
            std::fprintf(stderr, "prairie: --levels: there is no level %d (0 to %zu)\n", index,
                         all.size() - 1);
            return UsageExit;
        }
        // The order given is kept and so are repeats: --levels 4,1,1 plays level 4 and then level
        // 1 twice over.
        setup.levels.push_back(all[static_cast<size_t>(index)]);
    }
    if (options.levels.empty())
        setup.levels = all;
    setup.seeds = options.seeds;
    setup.jobs = options.jobs;
    // On a terminal the count is rewritten in place; in a log it shows every tenth of the way.
    setup.progress = [tty = Engine::Platform::ErrorOutputIsTerminal()](int done, int total) {
        // The carriage return goes back to the start of the line, and only the last count ends it.
        // In a log 300 runs give a line every 30; the lower limit of 1 keeps fewer than ten runs
        // from dividing by zero.
        if (tty)
            std::fprintf(stderr, "\rbalance: %d of %d runs%s", done, total, done == total ? "\n" : "");
        else if (done == total || done % std::max(1, total / 10) == 0)
            std::fprintf(stderr, "balance: %d of %d runs\n", done, total);
    };

    Prairie::ChildRunSetup child;
    child.executable = Engine::Platform::ExecutableFile(executable);
    child.assets = *assets;
    child.bot = options.bot;
    // A config without this key counts as 5.
    child.fullHealth = config.value("playerHealth", 5);
    // The process id keeps two balance commands running at the same time out of each other's
    // files.
    child.folder = std::filesystem::temp_directory_path() /
                   ("prairie-balance-" + std::to_string(Engine::Platform::ProcessId()));
    std::error_code error;
    // The error code form does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(child.folder, error);
    if (error) {
        std::fprintf(stderr, "prairie: cannot make %s\n", child.folder.c_str());
        return 1;
    }
    const Engine::Result<std::vector<Prairie::LevelFigures>> figures =
        Prairie::RunBalance(setup, Prairie::ChildProcessPlayer(child));
    // Removed before the result is looked at, so that a failed balance leaves no folder behind
    // either. A failure to remove it does not change the outcome.
    std::filesystem::remove_all(child.folder, error);
    if (!figures) {
        std::fprintf(stderr, "prairie: %s\n", figures.GetError().ToString().c_str());
        return 1;
    }
    // Printed before the files are written, so that the figures of a long run are still seen when
    // a file cannot be made.
    std::printf("%s", Prairie::BalanceTable(figures.Value()).c_str());
    std::ofstream json(options.json);
    json << Prairie::BalanceJson(figures.Value()).dump(2) << '\n';
    // A failed open leaves the stream failed and turns the write into nothing, so one test after
    // the write catches that too.
    if (!json) {
        std::fprintf(stderr, "prairie: cannot write %s\n", options.json.c_str());
        return 1;
    }
    if (const Engine::Status written = Prairie::WriteBalanceChart(options.chart, figures.Value(), *assets);
        !written) {
        std::fprintf(stderr, "prairie: %s\n", written.GetError().ToString().c_str());
        return 1;
    }
    std::printf("figures in %s, chart in %s\n", options.json.c_str(), options.chart.c_str());
    return 0;
}

// Tries the text on settings that are thrown away, so that a wrong key or value is a usage error
// at the start. The text itself is kept and applied again later.
CLI::Validator BotOptionsCheck() {
    return CLI::Validator(
        [](std::string& text) {
            Prairie::HumanBotSettings settings;
            const Engine::Status status = Prairie::ApplyBotOptions(text, settings);
            return status ? std::string() : status.GetError().message;
        },
        "KEY=VALUE,...");
}

// What the usage adds after the options: keys, and where progress and assets are found.
std::string HelpFooter(const char* executable) {
    // Searched with no folder given, so the help names the default place even when --assets is on
    // the same command line.
    const auto assets = Engine::FindAssets("", executable);
    return "\nKeys in a window:\n"
           "  Esc          pause (the back key on a phone; losing focus pauses too)\n"
           "  F11          fullscreen on and off\n"
           "  S            screenshot into " +
           Prairie::ScreenshotMaker::DefaultFolder().string() +
           "\n\n"
           "Progress and settings are saved in " +
           Engine::PrefsStore::DefaultFile().string() +
           " (--prefs FILE moves them).\n"
           "Assets are read from " +
           (assets ? assets->string() : std::string("(none found)")) + " (--assets DIR moves them).\n";
}

} // namespace

// Declares the options, parses once, then hands over to one subcommand or to the game. The
// variables bound to options have to outlive the parse, which is why they all stand in this
// function.
int main(int argc, char** argv) {
    CLI::App app{"Prairie: a rail shooter in the old west"};
    app.set_version_flag("--version", std::string("prairie ") + PRAIRIE_VERSION,
                         "print the version and exit");
    app.footer(HelpFooter(argv[0]));
    Options options;
    app.add_flag("--headless", options.headless, "run with no window, no sound device and no wall clock");
    app.add_option("--frames", options.frames,
                   "frames to step headless, or to play in a window before closing")
        ->check(CLI::NonNegativeNumber);
    // The range refuses zero and negative lengths, with which game time would stand still or run
    // back.
    app.add_option("--dt", options.dt,
                   "seconds of game time per frame (headless; in a window, fixed instead of measured)")
        ->check(FiniteNumber())
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--seed", options.seed, "seed of the random source");
    app.add_option("--prefs", options.prefs, "file of saved progress and settings")->type_name("FILE");
    app.add_option("--assets", options.assets, "folder of the game's assets")->type_name("DIR");
    app.add_option("--ads", options.ads,
                   "advertising simulation, KEY=VALUE,...: fill, latency, load_fail, show_fail, countdown, "
                   "reward_countdown, linger (chances 0..1, seconds), file=PATH (JSON of the same keys)")
        ->check(CLI::Validator(
            [](std::string& text) {
                // A trial run on local settings that only looks for errors; the runtime is given
                // the text itself.
                Engine::AdSettings settings;
                const Engine::Status status = Engine::ApplyAdOptions(text, settings);
                return status ? std::string() : status.GetError().message;
            },
            "KEY=VALUE,..."));
    app.add_flag("--offline", options.offline, "no network: advertisements do not load, no banner");
    std::string autoplay;
    // The value may be left out: --autoplay alone means perfect. The option is kept because its
    // presence, not the text, decides whether a bot plays.
    CLI::Option* autoplayOption =
        app.add_option("--autoplay", autoplay,
                       "let a bot play through the pointer: perfect (the default, a head shot at every tap) "
                       "or human (reacts, aims and misses like a person)")
            ->expected(0, 1)
            ->default_str("perfect")
            ->check(CLI::IsMember({"perfect", "human"}));
    std::string bot;
    app.add_option("--bot", bot,
                   "the human bot, KEY=VALUE,...: reaction, reaction_spread, tap_interval, bonus_delay "
                   "(seconds), aim_speed (degrees a second), aim_error (degrees), explosive_chance (0..1)")
        ->check(BotOptionsCheck());
    // Kept so that --watch can require it: --watch without --level is a parse error.
    CLI::Option* level =
        app.add_option("--level", options.session.level,
                       "play this level file: a path from the working folder, or one in the assets folder")
            ->check(NonEmpty())
            ->type_name("FILE");
    app.add_option("--scene", options.session.scene,
                   "play this scene file (a path in the assets folder) in place of the first scene")
        ->type_name("FILE");
    app.add_flag("--watch", options.session.watch,
                 "reload the level at its start whenever its file, or a template it uses, is saved")
        ->needs(level);
    app.add_flag("--fresh", options.session.fresh, "start as a fresh install: forget saved progress first");
    app.add_option("--record", options.session.recordFile,
                   "write every press (frame and screen point) to FILE")
        ->check(NonEmpty())
        ->type_name("FILE");
    app.add_option("--input", options.session.inputFile,
                   "play back the presses recorded in FILE; without --frames, until the level is over")
        ->check(NonEmpty())
        ->type_name("FILE");
    app.add_option("--screenshot", options.session.screenshotFile,
                   "write a PNG of the picture at --screenshot-frame (frames of --dt game time)")
        ->type_name("FILE");
    // Frame 0 is refused.
    app.add_option("--screenshot-frame", options.session.screenshotFrame,
                   "the frame --screenshot captures (default 30)")
        ->check(CLI::PositiveNumber);
    app.add_option("--trace", options.session.traceFile, "write one JSON line per game event to FILE")
        ->check(NonEmpty())
        ->type_name("FILE");
    app.add_flag("--profile", options.session.profile,
                 "add the CPU milliseconds of each phase of the frame to the summary");
    // The check only tries the text, which stays a string here; Run parses it again when it opens
    // the window.
    app.add_option("--window", options.window, "window size in window coordinates, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return Engine::ParseWindowSize(text) ? std::string()
                                                     : std::string("expected WxH, like 540x960");
            },
            "WxH"));

    app.add_flag("--gles", options.gles,
                 "draw through OpenGL ES 3.0, as on a phone (desktop OpenGL 3.3 otherwise)");

    // No subcommand is required, and with none the game is played. The main command's options,
    // such as --assets, go before the subcommand's name.
    CLI::App* validate =
        app.add_subcommand("validate", "check the assets (all, or the files given) and list every problem");
    std::vector<std::string> validateFiles;
    validate
        ->add_option("files", validateFiles,
                     "files to check: paths from the working folder, or else in the assets folder")
        ->type_name("FILE");
    CLI::App* types = app.add_subcommand(
        "types", "list every behaviour and data type data files may name, with its fields");

    CLI::App* balance = app.add_subcommand(
        "balance", "play every level many times with the human bot and print how hard each one is");
    BalanceOptions balanceOptions;
    // Seeds count from 1, so --seeds 3 plays each level with 1, 2 and 3.
    balance->add_option("--seeds", balanceOptions.seeds, "runs of each level, seeds 1 to N (default 50)")
        ->check(CLI::Range(1, 100000));
    balance->add_option("--jobs", balanceOptions.jobs, "runs at the same time (default 6)")
        ->check(CLI::Range(1, 256));
    balance->add_option("--bot", balanceOptions.bot, "the human bot's settings, KEY=VALUE,... as for --bot")
        ->check(BotOptionsCheck());
    // The comma lets one argument carry several, as in --levels 0,2,5. Whether the levels exist is
    // checked in Balance.
    balance->add_option("--levels", balanceOptions.levels, "only these level indices (default all)")
        ->delimiter(',');
    balance->add_option("--json", balanceOptions.json, "file for the figures (default balance.json)")
        ->type_name("FILE");
    balance
        ->add_option("--chart", balanceOptions.chart, "PNG chart of win rate by level (default balance.png)")
        ->type_name("FILE");

    // The parser reports help and version by throwing types derived from ParseError, so they must
    // be caught first; otherwise asking for help would print an error and exit with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::printf("%s\n", version.what());
        return 0;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "prairie: %s\n\n%s", error.what(), app.help().c_str());
        return UsageExit;
    }
    // A subcommand returns from here, so what is worked out below concerns only playing.
    if (validate->parsed())
        return Validate(options.assets, validateFiles, argv[0]);
    if (types->parsed())
        return ListTypes();
    if (balance->parsed())
        return Balance(balanceOptions, options.assets, argv[0]);
    options.framesGiven = app.count("--frames") > 0;
    // With --screenshot alone, each frame is the default 1/60 of a second, so the default frame 30
    // shows the game after half a second.
    options.dtGiven = app.count("--dt") > 0 || !options.session.screenshotFile.empty();
    options.session.autoplay = autoplayOption->count() > 0;
    // False for --autoplay alone and for perfect, so the perfect bot is what remains when autoplay
    // is set and this is not.
    options.session.human = autoplay == "human";
    // The status is not looked at because a given --bot text has already passed BotOptionsCheck.
    Prairie::ApplyBotOptions(bot, options.session.humanBot);
    // A given --frames takes precedence over the end of the recording, matching the frame limit
    // chosen in Play.
    options.session.replayToEnd = !options.session.inputFile.empty() && !options.framesGiven;
    return Run(options, argv[0]);
}
