// How a frame's cost grows with the number of bandits: N real walker templates at one stop, facing the
// player, with the bot shooting (offline, so no advertisement pauses the game), on the real headless engine
// and the shipped assets. Each benchmark iteration is one frame; the counters give the frame's median and
// 95th percentile and the median's share per bandit, in CPU time of the running thread, so that other work on
// a shared machine weighs on the figures as little as it can.
#include "engine/app/Runtime.h"
#include "game/GameTypes.h"
#include "tools/PlaySession.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr float FrameSeconds = 1.0f / 60.0f;
// Frames run before measuring: the scene starts, the bot presses start, the first volleys fly.
constexpr int WarmUpFrames = 90;

// One stop holding `count` walkers in rows from 12 m in front of the player outwards.
nlohmann::json ScaleLevel(int count) {
    nlohmann::json bandits = nlohmann::json::array();
    bandits.push_back({{"name", "Point"}});
    const int perRow = 25;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % perRow) - (perRow - 1) * 0.5f) * 1.6f;
        const float z = 12.0f + static_cast<float>(i / perRow) * 1.6f;
        bandits.push_back({{"template", "templates/enemy_walker.json"},
                           {"name", "Walker" + std::to_string(i + 1)},
                           {"position", {x, 0, z}},
                           {"rotation", {0, 180, 0}}});
    }
    return {{"name", "Scale"},
            {"behaviours", {{{"type", "LevelData"}, {"playerSpawn", "Spawn"}}}},
            {"children",
             {{{"name", "Spawn"}},
              {{"name", "Sky"}, {"behaviours", {{{"type", "Environment"}}}}},
              {{"template", "templates/scenery/ground.json"}},
              {{"name", "Stop1"},
               {"behaviours",
                {{{"type", "Waypoint"}, {"point", "Point"}, {"moveSpeed", 4}, {"rotateSpeed", 45}}}},
               {"children", bandits}}}}};
}

// A copy of the shipped assets with the scale level added, removed when done.
class ScaleAssets {
public:
    explicit ScaleAssets(int count) {
        _folder = fs::temp_directory_path() /
                  ("prairie-scale-" + std::to_string(count) + "-" +
                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(_folder);
        fs::copy(PRAIRIE_SOURCE_ASSETS, _folder / "assets", fs::copy_options::recursive);
        std::ofstream(_folder / "assets" / "levels" / "scale.json") << ScaleLevel(count).dump(1);
    }
    ~ScaleAssets() {
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    ScaleAssets(const ScaleAssets&) = delete;
    ScaleAssets& operator=(const ScaleAssets&) = delete;

    fs::path Assets() const { return _folder / "assets"; }
    fs::path Prefs() const { return _folder / "prefs.json"; }

private:
    fs::path _folder;
};

// Its own clock rather than the engine's, so that scripts/bench can run it on older commits too.
double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

void BanditsAtOneStop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    ScaleAssets files(count);
    Engine::EngineSettings settings;
    settings.assets = files.Assets();
    settings.prefsFile = files.Prefs();
    settings.headless = true;
    // No advertisement loads, so the bonus never stops game time in the middle of the measurement.
    settings.offline = true;
    Engine::Runtime engine(settings);
    Prairie::RegisterGameTypes(engine.Types());
    Prairie::SessionOptions options;
    options.autoplay = true;
    options.fresh = true;
    options.level = "levels/scale.json";
    Prairie::PlaySession session(engine, options);
    if (Engine::Status status = session.Begin(); !status) {
        state.SkipWithError(status.GetError().ToString().c_str());
        return;
    }
    auto frame = [&] {
        session.BeforeFrame();
        engine.Frame(FrameSeconds);
        session.AfterFrame();
    };
    for (int i = 0; i < WarmUpFrames; ++i)
        frame();

    std::vector<double> milliseconds;
    for (auto _ : state) {
        const double start = ThreadCpuMilliseconds();
        frame();
        milliseconds.push_back(ThreadCpuMilliseconds() - start);
    }
    const double p50 = Percentile(milliseconds, 0.5);
    state.counters["bandits"] = count;
    state.counters["p50_ms"] = p50;
    state.counters["p95_ms"] = Percentile(milliseconds, 0.95);
    state.counters["per_bandit_us"] = p50 * 1000.0 / count;
}
BENCHMARK(BanditsAtOneStop)
    ->Arg(10)
    ->Arg(60)
    ->Arg(200)
    ->Arg(600)
    ->Arg(1000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace
