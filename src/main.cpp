// The command line: plays the game in a window, or headless for tests and bots.
#include "core/GameTypes.h"
#include "engine/app/AssetsLocation.h"
#include "engine/app/EngineTypes.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/app/WindowSettings.h"
#include "engine/app/WindowedRun.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/sdk/AdSettings.h"
#include "tools/PlaySession.h"
#include "tools/Validator.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int UsageExit = 2;

struct Options {
    bool headless = false;
    // Headless: frames to step. In a window: frames to play before closing, when given.
    int frames = 600;
    bool framesGiven = false;
    std::string window;
    float dt = 1.0f / 60.0f;
    unsigned seed = 1;
    std::string prefs;
    std::string assets;
    std::string ads;
    bool offline = false;
    Prairie::SessionOptions session;
};

// A bot's run stops by itself when its level is over; this only bounds a run that cannot end.
constexpr int AutoplayFrameLimit = 60 * 60 * 15;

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

    const bool windowed = !options.headless && Engine::DisplayAvailable();
    if (!options.headless && !windowed)
        Engine::Log::Info("no display found; running headless");
    // Made before the runtime so that it outlives the renderer drawing through its context.
    std::unique_ptr<Engine::Window> window;
    if (windowed) {
        Engine::WindowSettings windowSettings;
        if (!options.window.empty())
            windowSettings.size = *Engine::ParseWindowSize(options.window);
        std::string error;
        window = Engine::Window::Open(windowSettings, error);
        if (!window) {
            std::fprintf(stderr, "prairie: %s\n", error.c_str());
            return 1;
        }
    }
    settings.headless = !windowed;

    Engine::Runtime engine(settings);
    Prairie::RegisterGameTypes(engine.Types());
    if (window)
        Engine::AddWindowModules(engine, *window);
    Prairie::PlaySession session(engine, options.session);
    if (Engine::Status status = session.Begin(); !status) {
        std::fprintf(stderr, "prairie: %s\n", status.GetError().ToString().c_str());
        return 1;
    }
    if (window)
        return Engine::RunWindowed(
            engine, *window, options.framesGiven ? options.frames : -1,
            {[&session] { session.BeforeFrame(); }, [&session] { return session.AfterFrame(); }});
    const int frames = options.framesGiven || !options.session.autoplay ? options.frames : AutoplayFrameLimit;
    for (int frame = 0; frame < frames; ++frame) {
        session.BeforeFrame();
        engine.Frame(options.dt);
        if (!session.AfterFrame())
            break;
    }
    std::printf("%s\n", session.Summary().dump().c_str());
    return 0;
}

// Lists every problem of the assets as "file: pointer: message"; 1 when there is any.
int Validate(const std::string& assetsOption, const std::vector<std::string>& files, const char* executable) {
    const auto assets = Engine::FindAssets(assetsOption, executable);
    if (!assets) {
        std::fprintf(stderr, "prairie: no assets folder found\n");
        return 1;
    }
    const std::vector<Prairie::AssetProblem> problems = Prairie::ValidateAssets(*assets, files);
    for (const Prairie::AssetProblem& problem : problems)
        std::printf("%s\n", problem.ToString().c_str());
    if (problems.empty())
        std::printf("assets are clean\n");
    return problems.empty() ? 0 : 1;
}

// Prints each registered type as "Name (behaviour|data): field, field, ...; calls: Method, ...".
int ListTypes() {
    Engine::TypeRegistry registry;
    Engine::RegisterEngineTypes(registry);
    Prairie::RegisterGameTypes(registry);
    for (const std::string& name : registry.Names()) {
        const Engine::TypeInfo& info = *registry.Find(name);
        std::string line = name + (info.IsBehaviour() ? " (behaviour)" : " (data)");
        for (size_t i = 0; i < info.fields.size(); ++i)
            line += (i == 0 ? ": " : ", ") + info.fields[i].name;
        for (size_t i = 0; i < info.methods.size(); ++i)
            line += (i == 0 ? "; calls: " : ", ") + info.methods[i].name;
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prairie: a rail shooter in the old west"};
    Options options;
    app.add_flag("--headless", options.headless, "run with no window, no sound device and no wall clock");
    app.add_option("--frames", options.frames,
                   "frames to step headless, or to play in a window before closing")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--dt", options.dt, "seconds per headless frame")->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--seed", options.seed, "seed of the random source");
    app.add_option("--prefs", options.prefs, "file of saved preferences");
    app.add_option("--assets", options.assets, "folder of the game's assets");
    app.add_option("--ads", options.ads,
                   "advertising simulation, KEY=VALUE,...: fill, latency, load_fail, show_fail, countdown, "
                   "reward_countdown, linger (chances 0..1, seconds), file=PATH (JSON of the same keys)")
        ->check(CLI::Validator(
            [](std::string& text) {
                Engine::AdSettings settings;
                const Engine::Status status = Engine::ApplyAdOptions(text, settings);
                return status ? std::string() : status.GetError().message;
            },
            "KEY=VALUE,..."));
    app.add_flag("--offline", options.offline, "no network: advertisements do not load, no banner");
    app.add_flag("--autoplay", options.session.autoplay,
                 "let the bot play, through the pointer as a person would");
    app.add_option("--level", options.session.level, "play this level file (a path under the assets folder)");
    app.add_flag("--fresh", options.session.fresh, "start as a fresh install: forget saved progress first");
    app.add_option("--record", options.session.recordFile,
                   "write every press (frame and screen point) to FILE");
    app.add_option("--input", options.session.inputFile, "play back the presses recorded in FILE");
    app.add_option("--screenshot", options.session.screenshotFile,
                   "write a PNG of the picture at --screenshot-frame");
    app.add_option("--screenshot-frame", options.session.screenshotFrame,
                   "the frame --screenshot captures (default 30)")
        ->check(CLI::PositiveNumber);
    app.add_option("--trace", options.session.traceFile, "write one JSON line per game event to FILE");
    app.add_option("--window", options.window, "window size in window coordinates, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return Engine::ParseWindowSize(text) ? std::string()
                                                     : std::string("expected WxH, like 540x960");
            },
            "WxH"));

    CLI::App* validate =
        app.add_subcommand("validate", "check the assets (all, or the files given) and list every problem");
    std::vector<std::string> validateFiles;
    validate->add_option("files", validateFiles, "asset files to check");
    CLI::App* types = app.add_subcommand(
        "types", "list every behaviour and data type data files may name, with its fields");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "prairie: %s\n\n%s", error.what(), app.help().c_str());
        return UsageExit;
    }
    if (validate->parsed())
        return Validate(options.assets, validateFiles, argv[0]);
    if (types->parsed())
        return ListTypes();
    options.framesGiven = app.count("--frames") > 0;
    return Run(options, argv[0]);
}
