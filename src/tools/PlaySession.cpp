#include "tools/PlaySession.h"

#include "core/EcsStartup.h"
#include "core/LevelData.h"
#include "engine/app/Runtime.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Scene.h"
#include "level/LevelCheck.h"
#include "tools/AutoplayBot.h"
#include "tools/HumanBot.h"

#include <cmath>
#include <sstream>

namespace Prairie {

PlaySession::PlaySession(Engine::Runtime& runtime, SessionOptions options)
    : _runtime(runtime), _options(std::move(options)),
      _trace(std::make_unique<TraceRecorder>(_options.traceFile)) {
    if (_options.autoplay && _options.human)
        _bot = std::make_unique<HumanBot>(_options.humanBot, runtime.Settings().seed);
    else if (_options.autoplay)
        _bot = std::make_unique<AutoplayBot>();
}

PlaySession::~PlaySession() = default;

Engine::Status PlaySession::Begin() {
    if (!_options.traceFile.empty() && !_trace->IsOpen())
        return Engine::Error{_options.traceFile, "", "cannot write the trace file"};
    if (!_options.recordFile.empty()) {
        _record.open(_options.recordFile, std::ios::out | std::ios::trunc);
        if (!_record)
            return Engine::Error{_options.recordFile, "", "cannot write the record file"};
    }
    if (!_options.inputFile.empty())
        if (Engine::Status status = ReadInputFile(); !status)
            return status;
    if (!_options.screenshotFile.empty() && !_runtime.GetServices().capture)
        return Engine::Error{
            _options.screenshotFile, "",
            "a screenshot needs a picture: run with a display, or with SDL_VIDEODRIVER=offscreen"};
    if (!_options.level.empty()) {
        Engine::Result<std::shared_ptr<Engine::Template>> level =
            _runtime.Assets().Load<Engine::Template>(_options.level);
        if (!level)
            return level.GetError();
        // A trial copy in the empty start-up scene, which the scene load replaces.
        Engine::Result<Engine::SceneObject*> trial = level.Value()->Instantiate(_runtime.CurrentScene());
        if (!trial)
            return trial.GetError();
        if (Engine::Status status = CheckLevel(*trial.Value(), _options.level); !status)
            return status;
    }
    if (_options.fresh)
        _runtime.GetServices().prefs->DeleteAll();
    if (Engine::Status status = _runtime.LoadScene(0); !status)
        return status;
    PlaceLevel();
    return {};
}

Engine::Status PlaySession::ReadInputFile() {
    std::ifstream in(_options.inputFile);
    if (!in)
        return Engine::Error{_options.inputFile, "", "cannot read the input file"};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty())
            continue;
        const nlohmann::json press = nlohmann::json::parse(line, nullptr, false);
        if (!press.is_object() || !press.contains("frame") || !press["frame"].is_number_integer() ||
            !press.contains("x") || !press["x"].is_number() || !press.contains("y") ||
            !press["y"].is_number())
            return Engine::Error{_options.inputFile, "line " + std::to_string(number),
                                 "expected {\"frame\": N, \"x\": X, \"y\": Y}"};
        _presses.emplace(press["frame"].get<int64_t>(),
                         glm::vec2(press["x"].get<float>(), press["y"].get<float>()));
    }
    return {};
}

void PlaySession::PlaceLevel() {
    _scene = &_runtime.CurrentScene();
    if (_options.level.empty())
        return;
    EcsStartup* startup = _runtime.CurrentScene().FindBehaviour<EcsStartup>(true);
    if (!startup)
        return;
    Engine::Result<std::shared_ptr<Engine::Template>> level =
        _runtime.Assets().Load<Engine::Template>(_options.level);
    if (!level)
        return;
    Engine::Result<Engine::SceneObject*> placed = level.Value()->Instantiate(_runtime.CurrentScene());
    if (placed)
        startup->_levelData = placed.Value()->GetBehaviour<LevelData>();
}

void PlaySession::BeforeFrame() {
    Engine::Input& input = *_runtime.GetServices().input;
    const int64_t next = _runtime.GetServices().time->Frame() + 1;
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
    if (_bot && _endedAt < 0.0)
        _bot->BeforeFrame(_runtime);
    if (!_options.screenshotFile.empty() && next == _options.screenshotFrame)
        _runtime.GetServices().capture->Request(_options.screenshotFile);
}

bool PlaySession::AfterFrame() {
    Engine::Services& services = _runtime.GetServices();
    if (_record.is_open() && services.input->PointerWentDown()) {
        const glm::vec2 point = services.input->PointerPosition();
        _record << nlohmann::json{{"frame", services.time->Frame()}, {"x", point.x}, {"y", point.y}}.dump()
                << '\n';
        _record.flush();
    }
    _trace->AfterFrame(_runtime);
    if (&_runtime.CurrentScene() != _scene) {
        PlaceLevel();
        _endedAt = -1.0;
    }
    if (_trace->Stats().outcome != "running" && _endedAt < 0.0)
        _endedAt = services.time->Now();
    return !_bot || _endedAt < 0.0 || services.time->Now() < _endedAt + SecondsAfterEnd;
}

nlohmann::json PlaySession::Summary() const {
    const Engine::Time& time = *_runtime.GetServices().time;
    const RunStats& stats = _trace->Stats();
    return {{"outcome", stats.outcome}, {"level", stats.level},
            {"frames", time.Frame()},   {"seconds", std::round(time.Now() * 1000.0) / 1000.0},
            {"kills", stats.kills},     {"volleys", stats.volleys},
            {"hits", stats.hits}};
}

} // namespace Prairie
