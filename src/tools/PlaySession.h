#pragma once

#include "engine/core/Result.h"
#include "tools/Bot.h"
#include "tools/HumanBotSettings.h"
#include "tools/TraceRecorder.h"

#include <fstream>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
class Scene;
} // namespace Engine

namespace Prairie {

struct SessionOptions {
    bool autoplay = false;
    // With `autoplay`: the bot that plays like a person instead of the perfect one.
    bool human = false;
    HumanBotSettings humanBot;
    // A level file (asset path) played as a level the author placed in the scene.
    std::string level;
    // Forget every stored preference before the first scene starts.
    bool fresh = false;
    std::string recordFile;
    std::string inputFile;
    std::string traceFile;
    // A picture of the screen written after this frame is drawn (a run with a window).
    std::string screenshotFile;
    int screenshotFrame = 30;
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
    // False once a bot's run is over.
    bool AfterFrame();
    nlohmann::json Summary() const;

private:
    Engine::Status ReadInputFile();
    void PlaceLevel();

    Engine::Runtime& _runtime;
    SessionOptions _options;
    std::unique_ptr<TraceRecorder> _trace;
    std::unique_ptr<Bot> _bot;
    std::ofstream _record;
    std::multimap<int64_t, glm::vec2> _presses;
    bool _releaseNext = false;
    const Engine::Scene* _scene = nullptr;
    double _endedAt = -1.0;
};

} // namespace Prairie
