#pragma once

#include "ecs/Entity.h"
#include "engine/core/OutputFile.h"
#include "engine/scene/Ref.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
class Scene;
class SceneObject;
} // namespace Engine

namespace Prairie {

class EcsStartup;

// What a run came to, for the summary line of a headless run.
struct RunStats {
    std::string outcome = "running";
    int level = 0;
    int kills = 0;
    int volleys = 0;
    int hits = 0;
    // Levels completed or failed so far.
    int endings = 0;
};

// Writes one JSON line per game event of a run (frame and game time first). It only observes: it reads
// the World while the pipeline runs and the scene after each frame, and changes nothing.
class TraceRecorder {
public:
    // With no file it still keeps the statistics.
    explicit TraceRecorder(const std::string& file = "");
    ~TraceRecorder();
    bool IsOpen() const { return _out.IsOpen(); }
    // Why the trace file could not be opened or written, naming it; empty while it is sound.
    const std::string& Failure() const { return _out.Failure(); }

    // Called after every frame of the runtime.
    void AfterFrame(Engine::Runtime& runtime);
    // Finds the scene's game entry to follow its run from the moment it starts; AfterFrame does this
    // for a scene loaded by a frame, the session for the first scene.
    void Follow(Engine::Runtime& runtime);
    const RunStats& Stats() const { return _stats; }
    // Starts the statistics afresh, for a run that begins again (the level was reloaded).
    void ForgetStats() { _stats = RunStats(); }

private:
    struct EnemyState {
        bool down = false;
        bool killed = false;
    };
    struct Observed;

    void Attach(Engine::Runtime& runtime, EcsStartup& startup);
    void Observe(int position);
    void BeforeRun();
    void AfterSystems();
    void WatchScreens();
    void Write(const std::string& event, nlohmann::json details = nlohmann::json::object());
    std::string NameOf(const Engine::SceneObject* object) const;

    Engine::OutputFile _out;
    Engine::Runtime* _runtime = nullptr;
    const Engine::Scene* _scene = nullptr;
    Engine::Ref<EcsStartup> _startup;
    bool _runAttached = false;
    std::unique_ptr<Observed> _observed;
    RunStats _stats;
};

} // namespace Prairie
