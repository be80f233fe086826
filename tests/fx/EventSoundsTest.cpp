#include "core/EcsStartup.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/scene/Scene.h"
#include "support/game/ShippedRun.h"

#include <gtest/gtest.h>
#include <iostream>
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
    {"enemy killed", {"bonus_fill"}},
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
    "waypoint reached", "waypoint cleared", "bonus ended", "enemy up",
    // The end is heard when its panel comes up, a second later.
    "level completed", "level failed",
    // The panels that open a level come up in silence over the wind.
    "panel shown start hint", "panel shown tutorial",
};

// Clip names without folder, extension and variant number: "sounds/impact_wood_2.wav" is "impact_wood".
std::string SoundName(const std::string& clip) {
    std::string name = clip.substr(clip.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    if (const size_t last = name.find_last_of('_');
        last != std::string::npos && last + 1 < name.size() && std::isdigit(static_cast<unsigned char>(name[last + 1])))
        name = name.substr(0, last);
    return name;
}

struct HeardRun {
    Testing::Outcome outcome;
    std::map<int64_t, std::multiset<std::string>> sounds;
};

HeardRun PlayAndListen(const Prairie::SessionOptions& options, int maxFrames, const Testing::FrameHook& more = {}) {
    HeardRun run;
    bool watching = false;
    run.outcome = Testing::PlayShipped(options, 1, maxFrames, [&](Engine::Runtime& runtime, int frame) {
        if (!watching) {
            runtime.GetServices().audio->AddWatcher([&run](const Engine::SoundStart& start) {
                run.sounds[start.frame].insert(SoundName(start.clip->Name()));
            });
            watching = true;
        }
        if (more)
            more(runtime, frame);
    });
    return run;
}

// Every event of the run's trace is answered by one of its sounds started in the same frame.
void ExpectEveryEventHeard(const HeardRun& run) {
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
        if (!matched && getenv("DBG"))
            for (int64_t f = event.at("frame").get<int64_t>() - 3; f <= event.at("frame").get<int64_t>() + 3; ++f)
                if (run.sounds.contains(f))
                    for (auto& n : run.sounds.at(f))
                        std::cerr << "  frame " << f << ": " << n << "\n";
    }
    // The run shows most kinds of event, so the table is really checked.
    EXPECT_GE(seen.size(), 10u);
}

TEST(EventSounds, EveryEventOfABotsRunIsHeardInItsFrame) {
    // The sheriff's office has shooters, walkers, props, an explosive and hostages.
    Prairie::SessionOptions options;
    options.autoplay = true;
    options.level = "levels/6_sheriffs_office.json";
    const HeardRun run = PlayAndListen(options, 10 * Testing::MinuteOfFrames);
    EXPECT_EQ(run.outcome.summary.value("outcome", ""), "complete");
    ExpectEveryEventHeard(run);
}

TEST(EventSounds, AFailedLevelIsHeardToo) {
    // Nobody shoots after the start: the shooters' shots hurt until the level is lost.
    Prairie::SessionOptions options;
    options.level = "levels/1_dusty_road.json";
    const HeardRun run = PlayAndListen(options, 3 * Testing::MinuteOfFrames, [](Engine::Runtime& runtime, int frame) {
        if (frame == 2)
            if (Prairie::EcsStartup* startup = runtime.CurrentScene().FindBehaviour<Prairie::EcsStartup>())
                startup->OnStart();
    });
    EXPECT_EQ(run.outcome.summary.value("outcome", ""), "failed");
    ExpectEveryEventHeard(run);
}

} // namespace
