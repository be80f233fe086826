#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Result.h"
#include "tools/Bot.h"
#include "tools/DrawTally.h"
#include "tools/HumanBotSettings.h"
#include "tools/PressFile.h"
#include "tools/TraceRecorder.h"

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class FileWatcher;
class Runtime;
class Scene;
class Template;
} // namespace Engine

namespace Prairie {

struct SessionOptions {
    bool autoplay = false;
    // With `autoplay`: the bot that plays like a person instead of the perfect one.
    bool human = false;
    HumanBotSettings humanBot;
    // A level file played as a level the author placed in the scene: a path from the working folder
    // or an absolute one, or else a path in the assets folder.
    std::string level;
    // Reload the level at its start whenever its file, or a file it uses, is saved.
    bool watch = false;
    // A replay with no frame count: it plays past its last press until the level is over, and ends
    // as a bot's run does.
    bool replayToEnd = false;
    // Forget every stored preference before the first scene starts.
    bool fresh = false;
    std::string recordFile;
    std::string inputFile;
    std::string traceFile;
    // The summary also tells the CPU milliseconds spent in each phase of the frame.
    bool profile = false;
    // A picture of the screen written after this frame is drawn (a run with a window).
    std::string screenshotFile;
    int screenshotFrame = 30;
    // A scene file (asset path) played in place of the build's first scene.
    std::string scene;
};

// What a run of the game does besides the game itself: the bot, recorded or replayed presses, the
// trace, a level given on the command line, and the summary of how the run went.
class PlaySession {
public:
    // Seconds a run goes on after the level ended, so the end panel is seen; then the bot stops.
    static constexpr float SecondsAfterEnd = 2.0f;

    PlaySession(Engine::Runtime& runtime, SessionOptions options);
    ~PlaySession();

    // Loads the first scene and gets the session's files ready.
    Engine::Status Begin();
    void BeforeFrame();
    // False once a bot's run, or a replay that plays to the end, is over.
    bool AfterFrame();
    // Frames of the current run: since the start, or since the level was last reloaded.
    int64_t RunFrames() const;
    nlohmann::json Summary() const;

    bool Watching() const { return _watcher != nullptr; }
    // The files the session was asked to write (trace, recorded presses, screenshot) that could not be
    // written, each with its path and why; empty when every one was.
    std::vector<std::string> WriteFailures() const;
    // Sleeps until a save reloads the level; a save that does not load is reported and waited past.
    // False when the session watches nothing.
    bool WaitForReload();

private:
    // The bot of the options, fresh: a reloaded level is played from its start.
    void MakeBot();
    Engine::Status ReadInputFile();
    // Loads the level file and checks a trial copy of it.
    Engine::Status LoadLevel();
    // Without a level file the game plays the level its progress names, whose file is read on first
    // use: it is read now, so that a broken one is reported before play as a broken level file is.
    Engine::Status ReadStoredLevel();
    // Reads the level again; when it loads, the scene restarts with it at the end of the next frame.
    bool ReloadLevel();
    void PlaceLevel();

    Engine::Runtime& _runtime;
    SessionOptions _options;
    std::unique_ptr<TraceRecorder> _trace;
    std::unique_ptr<Bot> _bot;
    Engine::OutputFile _record;
    Presses _presses;
    bool _releaseNext = false;
    const Engine::Scene* _scene = nullptr;
    double _endedAt = -1.0;
    int _endingsSeen = 0;
    bool _over = false;
    Engine::NamedFile _levelFile;
    std::shared_ptr<Engine::Template> _level;
    std::unique_ptr<Engine::FileWatcher> _watcher;
    // Where the current run began: presses, recordings and the summary count from there.
    int64_t _runStartFrame = 0;
    double _runStartTime = 0.0;
    bool _reloading = false;
    // What drawing asked of the GPU, in a profiled run with a window.
    DrawTally _drawn;
};

} // namespace Prairie
