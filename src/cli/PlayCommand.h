// `prairie [options]`: plays the game in a window, or headless for tests and bots.
#pragma once

#include "tools/PlaySession.h"

#include <CLI/CLI.hpp>
#include <string>

namespace Prairie::Cli {

struct PlayOptions {
    bool headless = false;
    // Headless: frames to step. In a window: frames to play before closing, when given.
    int frames = 600;
    bool framesGiven = false;
    std::string window;
    bool gles = false;
    // "low" or "high": the picture's quality for this run, over the saved choice.
    std::string quality;
    float dt = 1.0f / 60.0f;
    // In a window frames take measured time unless --dt fixes their length. A --screenshot names
    // a frame, which is one moment of the run only when every frame is the same length, so it
    // steps fixed frames too.
    bool dtGiven = false;
    unsigned seed = 1;
    std::string prefs;
    std::string assets;
    std::string ads;
    bool offline = false;
    SessionOptions session;
};

// Playing is what the executable does with no command, so its options are the top level's.
class PlayCommand {
public:
    void AddTo(CLI::App& app);
    // The assets folder asked for; the other commands read it too.
    const std::string& Assets() const { return options_.assets; }
    // Plays with the parsed options; the exit status.
    int Run(const CLI::App& app, const char* executable);

private:
    PlayOptions options_;
    std::string autoplay_;
    std::string bot_;
    CLI::Option* autoplayOption_ = nullptr;
};

// What the usage adds after the options: keys, and where progress and assets are found.
std::string HelpFooter(const char* executable);

} // namespace Prairie::Cli
