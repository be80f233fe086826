/*
 * Runs one play of the game around the engine's frames: it opens the files, loads the level, feeds
 * recorded presses or a bot into the input, follows the run and says when it is over. Begin comes
 * first and has to succeed; BeforeFrame and AfterFrame then go around a frame, until AfterFrame
 * returns false. Frames are counted from the start of the current run, so that recorded presses
 * still fit after a reload. The scene's address, kept by PlaceLevel, is how AfterFrame finds that
 * a new scene has been loaded.
 */
#include "tools/PlaySession.h"

#include "core/LevelData.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/FileReader.h"
#include "engine/core/FileWatcher.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/EcsStartup.h"
#include "level/LevelCheck.h"
#include "tools/AutoplayBot.h"
#include "tools/HumanBot.h"
#include "tools/PressFile.h"

#include <cmath>

namespace Prairie {

// The trace is made from the stored options, as the parameter is moved from. A trace file that
// does not open is reported later, by Begin.
PlaySession::PlaySession(Engine::Runtime& runtime, SessionOptions options)
    : _runtime(runtime), _options(std::move(options)),
      _trace(std::make_unique<TraceRecorder>(_options.traceFile)) {
    MakeBot();
}

// Called again after a reload, which gives the human bot a fresh state and the same seed. Without
// autoplay there is no bot.
void PlaySession::MakeBot() {
    if (_options.autoplay && _options.human)
        _bot = std::make_unique<HumanBot>(_options.humanBot, _runtime.Settings().seed);
    else if (_options.autoplay)
        _bot = std::make_unique<AutoplayBot>();
}

PlaySession::~PlaySession() = default;

// The order matters: files and options are checked before anything is loaded, a named level is
// tried before the scene, and the trace follows the runtime only once the scene is there.
Engine::Status PlaySession::Begin() {
    if (!_options.traceFile.empty() && !_trace->IsOpen())
        return Engine::Error{_options.traceFile, "", "the trace file: " + _trace->Failure()};
    if (!_options.recordFile.empty()) {
        // Recording into the file being replayed would empty it before a press of it was read.
        std::error_code error;
        // With an error code the comparison does not throw; a record file that does not exist yet
        // simply does not match.
        if (!_options.inputFile.empty() &&
            std::filesystem::equivalent(_options.recordFile, _options.inputFile, error))
            return Engine::Error{_options.recordFile, "",
                                 "--record names the file --input replays; record into another file"};
        if (!_record.Open(_options.recordFile))
            return Engine::Error{_options.recordFile, "", "the record file: " + _record.Failure()};
    }
    if (!_options.inputFile.empty())
        if (Engine::Status status = ReadInputFile(); !status)
            return status;
    if (!_options.screenshotFile.empty() && !_runtime.GetServices().capture)
        return Engine::Error{
            _options.screenshotFile, "",
            "a screenshot needs a picture: run with a display, or with SDL_VIDEODRIVER=offscreen"};
    if (!_options.level.empty()) {
        if (Engine::Status status = LoadLevel(); !status)
            return status;
        // Only a level named in the options is watched; otherwise there is no watcher and
        // WaitForReload returns at once.
        if (_options.watch)
            _watcher = std::make_unique<Engine::FileWatcher>(_runtime.Assets().FilesUsedBy(_levelFile));
    }
    // Done before the scene loads, so that it starts without saved progress.
    if (_options.fresh)
        _runtime.GetServices().prefs->DeleteAll();
    if (Engine::Status status = _runtime.LoadScene(0, _options.scene); !status)
        return status;
    _trace->Follow(_runtime);
    if (Engine::Status status = ReadStoredLevel(); !status)
        return status;
    PlaceLevel();
    // Only the frames count, not the loading above.
    if (_options.profile && _runtime.GetServices().profile)
        _runtime.GetServices().profile->Enable();
    return {};
}

Engine::Status PlaySession::LoadLevel() {
    Engine::AssetDatabase& assets = _runtime.Assets();
    Engine::Result<Engine::NamedFile> file = assets.FindNamed(_options.level);
    if (!file)
        return file.GetError();
    Engine::Result<std::shared_ptr<Engine::Template>> level =
        assets.LoadNamed<Engine::Template>(file.Value());
    if (!level)
        return level.GetError();
    // The trial copy is only looked at, so it goes into a scene of its own with no engine behind it, as
    // the trial copy of a template being read does: nothing is registered for it, or torn down after.
    Engine::Services noServices;
    Engine::Scene trialScene(noServices);
    Engine::Result<Engine::SceneObject*> trial = level.Value()->Instantiate(trialScene);
    if (!trial)
        return trial.GetError();
    if (Engine::Status status = CheckLevel(*trial.Value(), file.Value().name); !status)
        return status;
    // Set only when all checks have passed, so a failed reload leaves the running level's file and
    // template in place.
    _levelFile = file.Value();
    _level = level.Value();
    return {};
}

// Reads the level the scene itself holds, so that its error comes out of Begin. A named level has
// been read by LoadLevel already.
Engine::Status PlaySession::ReadStoredLevel() {
    if (!_options.level.empty())
        return {};
    const EcsStartup* startup = _runtime.CurrentScene().FindBehaviour<EcsStartup>(true);
    const std::shared_ptr<Engine::Template> level = startup ? startup->StoredLevel() : nullptr;
    return level ? level->Read() : Engine::Status{};
}

bool PlaySession::ReloadLevel() {
    // The running level goes on until the reload.
    Engine::Status status = _runtime.Assets().Reread([this] { return LoadLevel(); });
    // The set of files may have changed with the edit.
    _watcher = std::make_unique<Engine::FileWatcher>(_runtime.Assets().FilesUsedBy(_levelFile));
    // The new watcher is in place by now, so the next edit gets another try.
    if (!status) {
        Engine::Log::Error("the level did not reload, the running one goes on: " +
                           status.GetError().ToString());
        return false;
    }
    Engine::Log::Info("reloaded " + _levelFile.name);
    Engine::SceneManager& scenes = *_runtime.GetServices().scenes;
    scenes.RequestLoad(scenes.ActiveIndex());
    // The scene is built anew at the end of the next frame; the new run counts from there.
    _runStartFrame = _runtime.GetServices().time->Frame() + 1;
    // Until AfterFrame clears it, this holds off a second reload and marks the coming scene change
    // as the start of a new run.
    _reloading = true;
    if (_record.IsOpen() && _record.Ok()) {
        // The record file holds the presses of the latest run, so that it replays that run.
        _record.Open(_options.recordFile);
    }
    return true;
}

// Blocks until an edit gives a level that loads; after a failed reload the wait goes on.
bool PlaySession::WaitForReload() {
    if (!_watcher)
        return false;
    for (;;)
        if (_watcher->WaitForChange(std::chrono::seconds(1)) && ReloadLevel())
            return true;
}

Engine::Status PlaySession::ReadInputFile() {
    Engine::Result<std::string> text = Engine::ReadFileText(_options.inputFile, _options.inputFile);
    if (!text)
        return text.GetError();
    Engine::Result<Presses> presses = ParsePresses(text.Value(), _options.inputFile);
    if (!presses)
        return presses.GetError();
    _presses = std::move(presses.Value());
    return {};
}

void PlaySession::PlaceLevel() {
    // Noted even when no level is to be placed, since AfterFrame compares against it.
    _scene = &_runtime.CurrentScene();
    if (_options.level.empty())
        return;
    EcsStartup* startup = _runtime.CurrentScene().FindBehaviour<EcsStartup>(true);
    if (!startup)
        return;
    Engine::Result<Engine::SceneObject*> placed = _level->Instantiate(_runtime.CurrentScene());
    if (placed)
        startup->_levelData = placed.Value()->GetBehaviour<LevelData>();
}

void PlaySession::BeforeFrame() {
    if (_watcher && !_reloading && _watcher->Changed())
        ReloadLevel();
    Engine::Input& input = *_runtime.GetServices().input;
    // The number of the coming frame within the run. If a reload is asked for at frame 499 the run
    // starts at 500: next is 0 now and 1 in the frame after.
    const int64_t next = _runtime.GetServices().time->Frame() + 1 - _runStartFrame;
    // The last frame's press is let go before a new one is queued, so presses in two frames
    // running stay two presses.
    if (_releaseNext) {
        input.QueueRelease();
        _releaseNext = false;
    }
    auto [first, last] = _presses.equal_range(next);
    for (auto press = first; press != last; ++press) {
        input.QueueMove(press->second);
        input.QueuePress(press->second);
        _releaseNext = true;
    }
    // Once the level has ended the bot keeps still; a new scene sets _endedAt back and wakes it.
    if (_bot && _endedAt < 0.0)
        _bot->BeforeFrame(_runtime);
    if (!_options.screenshotFile.empty() && next == _options.screenshotFrame)
        _runtime.GetServices().capture->Request(_options.screenshotFile);
}

bool PlaySession::AfterFrame() {
    Engine::Services& services = _runtime.GetServices();
    // RunFrames after the frame equals what BeforeFrame called next, so a replay presses in the
    // same frame.
    if (_record.IsOpen() && services.input->PointerWentDown()) {
        const glm::vec2 point = services.input->PointerPosition();
        _record.Write(nlohmann::json{{"frame", RunFrames()}, {"x", point.x}, {"y", point.y}}.dump() + '\n');
    }
    _trace->AfterFrame(_runtime);
    if (services.renderer && services.profile && services.profile->Enabled())
        _drawn.Add(services.renderer->LastFrameStats());
    // A scene change places the level again and cancels the ending; only a reload also starts the
    // counts, the clock and the bot afresh.
    if (&_runtime.CurrentScene() != _scene) {
        PlaceLevel();
        _endedAt = -1.0;
        if (_reloading) {
            _runStartTime = services.time->Now();
            // The endings count starts over with the statistics; if _endingsSeen kept its old
            // value, the new run's first ending would go unnoticed.
            _trace->ForgetStats();
            _endingsSeen = 0;
            _over = false;
            MakeBot();
        }
    }
    _reloading = false;
    if (_trace->Stats().endings > _endingsSeen) {
        _endingsSeen = _trace->Stats().endings;
        _endedAt = services.time->Now();
    }
    // With neither a bot nor a replay to its end, the session does not end by itself.
    const bool endsWithLevel = _bot || (_options.replayToEnd && !_options.inputFile.empty());
    const int64_t lastPress = _presses.empty() ? 0 : _presses.rbegin()->first;
    // Stays true once set. If the last press is for frame 900 and the level ends at 600, the run
    // still goes on to 900 at least.
    _over = _over || (endsWithLevel && RunFrames() >= lastPress && _endedAt >= 0.0 &&
                      services.time->Now() >= _endedAt + SecondsAfterEnd);
    return !_over;
}

std::vector<std::string> PlaySession::WriteFailures() const {
    std::vector<std::string> failures;
    if (!_trace->Failure().empty())
        failures.push_back("trace: " + _trace->Failure());
    if (!_record.Ok())
        failures.push_back("record: " + _record.Failure());
    if (const Engine::ScreenCapture* capture = _runtime.GetServices().capture)
        failures.insert(failures.end(), capture->Failures().begin(), capture->Failures().end());
    return failures;
}

int64_t PlaySession::RunFrames() const {
    return _runtime.GetServices().time->Frame() - _runStartFrame;
}

nlohmann::json PlaySession::Summary() const {
    const Engine::Time& time = *_runtime.GetServices().time;
    const RunStats& stats = _trace->Stats();
    const double seconds = time.Now() - _runStartTime;
    nlohmann::json summary = {{"version", PRAIRIE_VERSION},
                              {"outcome", stats.outcome},
                              {"level", stats.level},
                              {"frames", RunFrames()},
                              {"seconds", std::round(seconds * 1000.0) / 1000.0},
                              {"kills", stats.kills},
                              {"volleys", stats.volleys},
                              {"hits", stats.hits},
                              // Whether the run ended with its level, or was cut off by the frame count.
                              {"stopped", _over ? "level over" : "frame count"}};
    // These figures appear only in a profiled run. 60 game seconds over 2000 ms of CPU time give a
    // ratio of 30.
    if (const Engine::FrameProfile* profile = _runtime.GetServices().profile; profile && profile->Enabled()) {
        nlohmann::json phases;
        for (int i = 0; i < static_cast<int>(Engine::FramePhase::Count); ++i) {
            const auto phase = static_cast<Engine::FramePhase>(i);
            phases[Engine::FrameProfile::Name(phase)] =
                std::round(profile->Milliseconds(phase) * 1000.0) / 1000.0;
        }
        phases["total"] = std::round(profile->TotalMilliseconds() * 1000.0) / 1000.0;
        // The game's own clock, which stands still while a full-screen advertisement shows, over the
        // CPU time of every frame: how much faster than real time the game can be simulated.
        if (profile->TotalMilliseconds() > 0.0)
            phases["game seconds per cpu second"] =
                std::round(seconds / (profile->TotalMilliseconds() / 1000.0) * 10.0) / 10.0;
        // Without a renderer no frame was tallied, and an average over 0 frames has no value.
        if (!_drawn.Empty())
            phases["render"] = _drawn.Json();
        summary["profile"] = phases;
    }
    return summary;
}

} // namespace Prairie
