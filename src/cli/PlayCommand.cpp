/*
 * Turns the parsed options into one run of the game and an exit status. PlayCommand::AddTo binds
 * options to members, PlayCommand::Run works out what depends on which options were given, and the
 * free Run finds the assets, opens a window if it can, builds the runtime and calls Play under the
 * crash guard. Play then drives the session through hooks in the window's loop, or steps frames
 * itself when headless. Both ways collect the files that could not be written and turn an
 * otherwise successful status into 1. PlayRun carries the shared state between these steps.
 */
#include "cli/PlayCommand.h"

#include "cli/CommandLine.h"
#include "engine/app/AssetsLocation.h"
#include "engine/app/CrashGuard.h"
#include "engine/app/PlayerSettings.h"
#include "engine/app/Runtime.h"
#include "engine/app/Window.h"
#include "engine/app/WindowSettings.h"
#include "engine/app/WindowedRun.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/sdk/AdSettings.h"
#include "game/GameTypes.h"
#include "tools/HumanBotSettings.h"
#include "ui/ScreenshotMaker.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

namespace Prairie::Cli {

namespace {

// A bot's run stops by itself when its level is over; this only bounds a run that cannot end.
constexpr int AutoplayFrameLimit = 60 * 60 * 15;

// What a run plays with, on the heap and shared with the window's frame hooks: in a browser the loop
// outlives the call that starts it, and the stack that call stood on is reused.
struct PlayRun {
    // A copy of the command's options, so the hooks do not depend on the PlayCommand staying
    // alive.
    PlayOptions options;
    // Made before the runtime so that it outlives the renderer drawing through its context.
    std::unique_ptr<Engine::Window> window;
    std::unique_ptr<Engine::Runtime> engine;
    // Made in Play from a reference to the engine. Members are destroyed in reverse order, so the
    // session goes before the engine and the engine before the window; keep this order when adding
    // fields.
    std::unique_ptr<PlaySession> session;
};

// Needs run->engine already built; run->window may be null, which selects the headless loop.
// Returns the exit status, 1 if the session cannot begin.
int Play(const std::shared_ptr<PlayRun>& run) {
    Engine::Runtime& engine = *run->engine;
    const PlayOptions& options = run->options;
    run->session = std::make_unique<PlaySession>(engine, options.session);
    PlaySession& session = *run->session;
    if (Engine::Status status = session.Begin(); !status) {
        std::fprintf(stderr, "prairie: %s\n", status.GetError().ToString().c_str());
        return 1;
    }
    // True when a bot or a recording drives the run. It decides whether a windowed run prints a
    // summary, and which frame limit a headless one gets.
    const bool endsByItself = options.session.autoplay || !options.session.inputFile.empty();
    // A watched level stays on screen after a bot's run, until the next save. What follows the run is
    // in `finished`, since a browser's loop runs on after RunWindowed and never returns to it.
    if (run->window) {
        // Captures run by value, so this closure keeps window, engine and session alive as long as
        // the loop holds it. The references it uses are taken afresh inside, not from Play's
        // locals.
        const auto finished = [run, endsByItself](int status) {
            Engine::Runtime& engine = *run->engine;
            const Engine::Window& window = *run->window;
            // The window opens where the player left it next time.
            Engine::SaveWindowPlacement(
                *engine.GetServices().prefs,
                {window.RestoredSize(), window.RestoredPosition(), window.Fullscreen()});
            // Files the run was asked to write that did not reach the disk fail it.
            std::vector<std::string> failures = run->session->WriteFailures();
            // A run that ended by itself, or a profiled one, says how it went (a profile counts drawing).
            if (endsByItself || run->options.session.profile) {
                // Saving comes before the summary is built, because a failed save must be in the
                // list when "saved" and "unsaved" are filled in. It is put first, ahead of the
                // files.
                if (!engine.GetServices().prefs->Save())
                    failures.insert(failures.begin(), "progress could not be saved to '" +
                                                          engine.GetServices().prefs->File().string() + "'");
                nlohmann::json summary = run->session->Summary();
                summary["saved"] = failures.empty();
                if (!failures.empty())
                    summary["unsaved"] = failures;
                std::printf("%s\n", summary.dump().c_str());
                std::fflush(stdout);
            }
            for (const std::string& failure : failures)
                std::fprintf(stderr, "prairie: %s\n", failure.c_str());
            // Write failures only turn a success into 1; a status the loop already reports as
            // non-zero is passed on unchanged.
            return status == 0 && !failures.empty() ? 1 : status;
        };
        // The -1 and 0.0f stand for options that were not given, so the defaults of 600 frames and
        // 1/60 second do not apply to a window. Each hook holds its own share of run, and none
        // refers to this function's locals.
        return Engine::RunWindowed(engine, *run->window, options.framesGiven ? options.frames : -1,
                                   {[run] { run->session->BeforeFrame(); },
                                    [run] { return run->session->AfterFrame() || run->session->Watching(); },
                                    finished},
                                   options.dtGiven ? options.dt : 0.0f);
    }
    // With --autoplay and no --frames the limit is 54000 frames, 900 seconds of game time at the
    // default 1/60. With neither a bot nor a recording it is 600 frames, or 10 seconds. An
    // explicit --frames wins in both cases.
    const int frames = options.framesGiven || !endsByItself ? options.frames : AutoplayFrameLimit;
    // Watching, each run's summary is printed and the next save plays the level again. A run whose
    // progress, or any file it was asked to write, did not reach the disk says which, and fails.
    std::vector<std::string> failures;
    do {
        // The session keeps the frame count. With --frames 0 no frame is stepped, yet the save and
        // the summary below still happen.
        while (session.RunFrames() < frames) {
            // The same order as the window's hooks: the session acts, the engine steps by a fixed
            // dt, then the session looks at the result and says whether to go on.
            session.BeforeFrame();
            engine.Frame(options.dt);
            if (!session.AfterFrame())
                break;
        }
        // Replaced on every pass, not added to, so after several watched runs the returned status
        // follows the last list.
        failures = session.WriteFailures();
        Engine::PrefsStore& prefs = *engine.GetServices().prefs;
        if (!prefs.Save())
            failures.insert(failures.begin(),
                            "progress could not be saved to '" + prefs.File().string() + "'");
        nlohmann::json summary = session.Summary();
        summary["saved"] = failures.empty();
        if (!failures.empty())
            summary["unsaved"] = failures;
        std::printf("%s\n", summary.dump().c_str());
        // Flushed on each pass, since WaitForReload may hold the process here and a reader on a
        // pipe would otherwise not see the summary yet.
        std::fflush(stdout);
        for (const std::string& failure : failures)
            std::fprintf(stderr, "prairie: %s\n", failure.c_str());
    } while (session.WaitForReload());
    return failures.empty() ? 0 : 1;
}

// Prepares everything Play needs, in an order that matters: settings are complete before the
// runtime is built from them, and the window exists before the modules that use it are added.
// Returns 1 if the assets or the window cannot be had.
int Run(const PlayOptions& playOptions, const char* executable) {
    auto run = std::make_shared<PlayRun>();
    run->options = playOptions;
    const PlayOptions& options = run->options;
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
    // A bare file name has no parent path: "save.json" gives ".", while "data/save.json" gives
    // "data". The crash handler and the guard below both get this folder.
    const std::filesystem::path dataFolder =
        settings.prefsFile.has_parent_path() ? settings.prefsFile.parent_path() : std::filesystem::path(".");
    // Installed ahead of the window and the runtime, so that their start-up already runs with it
    // in place.
    Engine::InstallCrashHandler(dataFolder);
    settings.seed = options.seed;
    settings.adsOptions = options.ads;
    settings.offline = options.offline;

    // The display is asked about only when a window is wanted. Having none is not an error: the
    // run goes on headless.
    const bool windowed = !options.headless && Engine::DisplayAvailable();
    if (!options.headless && !windowed)
        Engine::Log::Info("no display found; running headless");
    std::unique_ptr<Engine::Window>& window = run->window;
    if (windowed) {
        Engine::WindowSettings windowSettings;
        {
            // Read before the runtime opens the store for the run; it only looks and never saves.
            Engine::PrefsStore saved(settings.prefsFile);
            // Size may be missing from the store, in which case the default of WindowSettings
            // stays.
            const Engine::WindowPlacement placement = Engine::LoadWindowPlacement(saved);
            windowSettings.size = placement.size.value_or(windowSettings.size);
            windowSettings.position = placement.position;
            windowSettings.fullscreen = placement.fullscreen;
        }
        // The option's check has already refused text that ParseWindowSize cannot read, so the
        // result is dereferenced directly. Only the size is replaced; the saved position and
        // fullscreen state still apply.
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
    // Taken from what was really opened, not from options.headless, which is still false when no
    // display was found.
    settings.headless = !windowed;

    run->engine = std::make_unique<Engine::Runtime>(settings);
    Engine::Runtime& engine = *run->engine;
    // Registered before Play begins the session, since the data files it loads may name these
    // types.
    RegisterGameTypes(engine.Types());
    if (window)
        Engine::AddWindowModules(engine, *window);
    // The renderer can be null, and without --quality nothing is set here. Anything but "low"
    // means high, which is enough because the option accepts just those two.
    if (Engine::Renderer* renderer = engine.GetServices().renderer; renderer && !options.quality.empty())
        renderer->SetQuality(options.quality == "low" ? Engine::RenderQuality::Low()
                                                      : Engine::RenderQuality::High());
    Engine::PrefsStore& prefs = *engine.GetServices().prefs;
    // The lambda borrows run by reference, which lasts for this call; whatever must live longer
    // takes its own share inside Play.
    const int status = Engine::RunGuarded(prefs, dataFolder, [&] { return Play(run); });
    // After a crash the scene may be half-changed: progress is already saved, so nothing is torn down.
    if (status == Engine::CrashExit) {
        // _Exit runs no destructors and need not flush stdio, so all open output streams are
        // flushed by hand first.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace

// Binds the options to this object's members, which parsing writes to later, so the command must
// stay in place and outlive the parse. Run relies on the checks made here.
void PlayCommand::AddTo(CLI::App& app) {
    PlayOptions& options = options_;
    app.add_flag("--headless", options.headless, "run with no window, no sound device and no wall clock");
    app.add_option("--frames", options.frames,
                   "frames to step headless, or to play in a window before closing")
        ->check(CLI::NonNegativeNumber);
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
                // Parsed into scratch settings just to get the error message; the runtime is given
                // the original text through adsOptions.
                Engine::AdSettings settings;
                const Engine::Status status = Engine::ApplyAdOptions(text, settings);
                return status ? std::string() : status.GetError().message;
            },
            "KEY=VALUE,..."));
    app.add_flag("--offline", options.offline, "no network: advertisements do not load, no banner");
    // A bare --autoplay takes "perfect" from default_str. Without the option autoplay_ stays
    // empty, so the option itself is kept for Run to count.
    autoplayOption_ =
        app.add_option("--autoplay", autoplay_,
                       "let a bot play through the pointer: perfect (the default, a head shot at every tap) "
                       "or human (reacts, aims and misses like a person)")
            ->expected(0, 1)
            ->default_str("perfect")
            ->check(CLI::IsMember({"perfect", "human"}));
    app.add_option("--bot", bot_,
                   "the human bot, KEY=VALUE,...: reaction, reaction_spread, tap_interval, bonus_delay "
                   "(seconds), aim_speed (degrees a second), aim_error (degrees), explosive_chance (0..1)")
        ->check(BotOptionsCheck());
    // Kept so that --watch can require it: the parser refuses --watch without --level.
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
    app.add_option("--screenshot-frame", options.session.screenshotFrame,
                   "the frame --screenshot captures (default 30)")
        ->check(CLI::PositiveNumber);
    app.add_option("--trace", options.session.traceFile, "write one JSON line per game event to FILE")
        ->check(NonEmpty())
        ->type_name("FILE");
    app.add_flag("--profile", options.session.profile,
                 "add the CPU milliseconds of each phase of the frame, game seconds per CPU second and, in a "
                 "window, what drawing asked of the GPU to the summary (printed in a window too)");
    app.add_option("--window", options.window, "window size in window coordinates, WxH (default 540x960)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return Engine::ParseWindowSize(text) ? std::string()
                                                     : std::string("expected WxH, like 540x960");
            },
            "WxH"));

    app.add_flag("--gles", options.gles,
                 "draw through OpenGL ES 3.0, as on a phone (desktop OpenGL 3.3 otherwise)");
    app.add_option("--quality", options.quality,
                   "the picture for this run: high (sun shadows, full resolution) or low (no shadows, 70 % "
                   "resolution for the world); the pause screen's choice is saved otherwise")
        ->check(CLI::IsMember({"low", "high"}))
        ->type_name("low|high");
}

// To be called after parsing, as it asks which options were present. It fills in the derived
// fields, then starts the run.
int PlayCommand::Run(const CLI::App& app, const char* executable) {
    PlayOptions& options = options_;
    // Presence is counted because the value cannot tell: --frames 600 equals the default, yet in a
    // window it must close the run after 600 frames.
    options.framesGiven = app.count("--frames") > 0;
    // With --screenshot and no --dt, the default 1/60 becomes the fixed step, so frame 30 comes
    // half a second into the game.
    options.dtGiven = app.count("--dt") > 0 || !options.session.screenshotFile.empty();
    options.session.autoplay = autoplayOption_->count() > 0;
    options.session.human = autoplay_ == "human";
    // Settings that would change nothing are said to, rather than silently taken.
    if (!bot_.empty() && !options.session.human)
        Engine::Log::Warn(
            "--bot sets up the human bot, which plays only with --autoplay human; it is not used");
    if (app.count("--screenshot-frame") > 0 && options.session.screenshotFile.empty())
        Engine::Log::Warn(
            "--screenshot-frame names the frame of --screenshot, which is not given; it is not used");
    // The text passed BotOptionsCheck during parsing, so the status is not looked at again.
    ApplyBotOptions(bot_, options.session.humanBot);
    // --input alone plays until the level is over; adding --frames 300 makes this false and leaves
    // the end to the frame limit.
    options.session.replayToEnd = !options.session.inputFile.empty() && !options.framesGiven;
    // The qualifier is needed: a plain Run would find this member function and not the free one
    // above.
    return Cli::Run(options, executable);
}

// Takes no parsed options, so the paths shown are the defaults even when --prefs or --assets is on
// the same command line.
std::string HelpFooter(const char* executable) {
    const auto assets = Engine::FindAssets("", executable);
    return "\nKeys in a window:\n"
           "  Esc          pause (the back key on a phone; losing focus pauses too)\n"
           "  F11          fullscreen on and off\n"
           "  S            screenshot into " +
           ScreenshotMaker::DefaultFolder().string() +
           "\n\n"
           "Progress and settings are saved in " +
           Engine::PrefsStore::DefaultFile().string() +
           " (--prefs FILE moves them).\n"
           "Assets are read from " +
           (assets ? assets->string() : std::string("(none found)")) + " (--assets DIR moves them).\n";
}

} // namespace Prairie::Cli
