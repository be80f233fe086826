#include "engine/app/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedRun.h"

#include <fstream>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The sounds that may answer each event of a trace. An event the player sees and hears nothing for
// is a fault; the few events that are bookkeeping, not something seen, are listed as silent.
const std::map<std::string, std::vector<std::string>> SoundsOf = {
    {"game started", {"ui_click"}},
    {"volley", {"shot"}},
    {"bullet contact", {"impact_sand", "impact_wood", "impact_flesh"}},
    {"enemy down", {"impact_flesh", "explosion"}},
    {"enemy killed", {"bonus_fill", "head_shot", "impact_flesh", "explosion"}},
    {"prop hit", {"impact_wood"}},
    {"prop destroyed", {"prop_break"}},
    {"explosion", {"explosion"}},
    {"player damage", {"enemy_shot"}},
    {"hostage rescued", {"hostage_cheer"}},
    {"bonus started", {"bonus_start"}},
    {"panel shown complete", {"sting_complete"}},
    {"panel shown fail", {"sting_failed"}},
};

const std::set<std::string> Silent = {
    // The stops and the bonus's end are heard through what happens at them.
    "waypoint reached",
    "waypoint cleared",
    "bonus ended",
    "enemy up",
    // The end is heard when its panel comes up, a second later.
    "level completed",
    "level failed",
    // The panels that open a level come up in silence over the wind.
    "panel shown start hint",
    "panel shown tutorial",
};

// Clip names without folder, extension and variant number: "sounds/impact_wood_2.ogg" is "impact_wood".
std::string SoundName(const std::string& clip) {
    std::string name = clip.substr(clip.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    if (const size_t last = name.find_last_of('_'); last != std::string::npos && last + 1 < name.size() &&
                                                    std::isdigit(static_cast<unsigned char>(name[last + 1])))
        name = name.substr(0, last);
    return name;
}

struct HeardRun {
    Testing::Outcome outcome;
    std::map<int64_t, std::multiset<std::string>> sounds;
    std::multimap<int64_t, Engine::SoundStart> starts;
};

HeardRun PlayAndListen(const Prairie::SessionOptions& options, int maxFrames,
                       const Testing::FrameHook& more = {}) {
    HeardRun run;
    bool watching = false;
    run.outcome = Testing::PlayShipped(options, 1, maxFrames, [&](Engine::Runtime& runtime, int frame) {
        if (!watching) {
            runtime.GetServices().audio->AddWatcher([&run](const Engine::SoundStart& start) {
                run.sounds[start.frame].insert(SoundName(start.clip->Name()));
                run.starts.emplace(start.frame, start);
            });
            watching = true;
        }
        if (more)
            more(runtime, frame);
    });
    return run;
}

// Every event of the run's trace is answered by one of its sounds started in the same frame; the run
// shows at least `kinds` kinds of event, so the table is really checked.
void ExpectEveryEventHeard(const HeardRun& run, size_t kinds) {
    ASSERT_FALSE(run.outcome.trace.empty());
    std::set<std::string> seen;
    for (const std::string& line : run.outcome.trace) {
        const nlohmann::json event = nlohmann::json::parse(line);
        std::string kind = event.at("event").get<std::string>();
        if (kind == "panel shown")
            kind += " " + event.at("panel").get<std::string>();
        seen.insert(kind);
        if (Silent.contains(kind))
            continue;
        const auto expected = SoundsOf.find(kind);
        ASSERT_NE(expected, SoundsOf.end()) << "an event with no sound of its own: " << line;
        const auto heard = run.sounds.find(event.at("frame").get<int64_t>());
        bool matched = false;
        if (heard != run.sounds.end())
            for (const std::string& sound : expected->second)
                matched = matched || heard->second.contains(sound);
        EXPECT_TRUE(matched) << "no sound for " << line;
    }
    EXPECT_GE(seen.size(), kinds);
}

TEST(EventSounds, EveryEventOfABotsRunIsHeardInItsFrame) {
    // The sheriff's office has shooters, walkers, props, an explosive and hostages.
    Prairie::SessionOptions options;
    options.autoplay = true;
    options.level = "levels/6_sheriffs_office.json";
    const HeardRun run = PlayAndListen(options, 10 * Testing::MinuteOfFrames);
    EXPECT_EQ(run.outcome.summary.value("outcome", ""), "complete");
    ExpectEveryEventHeard(run, 14);

    // Sounds in the world come from where things happen: the explosion from its centre.
    int explosions = 0;
    for (const std::string& line : run.outcome.trace) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("event") != "explosion")
            continue;
        ++explosions;
        const glm::vec3 centre(event["position"][0], event["position"][1], event["position"][2]);
        bool placed = false;
        for (auto [at, end] = run.starts.equal_range(event.at("frame").get<int64_t>()); at != end; ++at) {
            const Engine::SoundStart& start = at->second;
            placed = placed || (SoundName(start.clip->Name()) == "explosion" && start.spatial &&
                                glm::distance(start.position, centre) < 0.01f);
        }
        EXPECT_TRUE(placed) << "the explosion is not heard from its centre: " << line;
    }
    EXPECT_GT(explosions, 0);
}

TEST(EventSounds, AFailedLevelIsHeardToo) {
    // One press on the opening screen starts the level (it covers the whole screen, and clicks); then
    // nobody shoots, and the shooters' shots hurt until the level is lost.
    Testing::TempDir folder;
    const std::filesystem::path presses = folder.Path() / "presses.jsonl";
    std::ofstream(presses) << R"({"frame": 3, "x": 270, "y": 480})" << '\n';
    Prairie::SessionOptions options;
    options.level = "levels/1_dusty_road.json";
    options.inputFile = presses.string();
    const HeardRun run = PlayAndListen(options, 3 * Testing::MinuteOfFrames);
    EXPECT_EQ(run.outcome.summary.value("outcome", ""), "failed");
    ExpectEveryEventHeard(run, 5);
}

} // namespace
