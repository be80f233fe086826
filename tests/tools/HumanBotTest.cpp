// The human bot plays the shipped game as a person would: late, a little off, and the same way for a
// seed; the balance run over it gives the same figures however many runs go at once.
#include "tools/HumanBot.h"
#include "core/GameTypes.h"
#include "engine/app/Runtime.h"
#include "support/EngineFixture.h"
#include "tools/Balance.h"
#include "tools/ChildRun.h"
#include "tools/PlaySession.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace Prairie;

// Taps and outcome are taken from the live bot and session, volleys and start time from the trace
// file. The frame number joins a tap to the volley it fired.
struct HumanRun {
    std::vector<HumanBot::AimedTap> taps;
    // The direction of each volley fired, by frame, and when play started.
    std::map<int64_t, glm::vec3> volleys;
    double startedAt = 0.0;
    std::string outcome;
};

// Plays at most 60 * 90 = 5400 frames, a minute and a half of game time, and stops as soon as the
// outcome is no longer "running". A level still going at the cap is not a failure here; its
// outcome just stays "running".
HumanRun PlayHuman(const std::string& level, uint32_t seed, const HumanBotSettings& settings) {
    Testing::TempDir folder;
    Engine::EngineSettings engineSettings;
    engineSettings.assets = PRAIRIE_SOURCE_ASSETS;
    engineSettings.prefsFile = folder.Path() / "prefs.json";
    engineSettings.seed = seed;
    engineSettings.headless = true;
    SessionOptions options;
    options.level = level;
    options.traceFile = (folder.Path() / "trace.jsonl").string();
    HumanRun run;
    {
        Engine::Runtime runtime(engineSettings);
        RegisterGameTypes(runtime.Types());
        PlaySession session(runtime, options);
        EXPECT_TRUE(session.Begin().Ok());
        HumanBot bot(settings, seed);
        for (int frame = 0; frame < 60 * 90; ++frame) {
            session.BeforeFrame();
            // The bot acts after the session's preparation and before the engine's frame. The tap
            // test relies on this order, since it looks for each volley under the very frame
            // number of its tap.
            bot.BeforeFrame(runtime);
            runtime.Frame(1.0f / 60.0f);
            session.AfterFrame();
            if (session.Summary().value("outcome", "") != "running")
                break;
        }
        // Copied out here because the bot and the session end with this scope, which also closes
        // the run before its trace is read.
        run.taps = bot.Taps();
        run.outcome = session.Summary().value("outcome", "");
    }
    std::ifstream in(options.traceFile);
    for (std::string line; std::getline(in, line);) {
        // Unlike the level list's reader, this parse throws on a malformed line, so a damaged
        // trace fails the test instead of losing events quietly.
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"] == "volley")
            run.volleys[event["frame"].get<int64_t>()] = {event["dir"][0], event["dir"][1], event["dir"][2]};
        else if (event["event"] == "game started")
            run.startedAt = event["time"].get<double>();
    }
    return run;
}

// Both vectors must be non-zero, since normalizing a zero vector gives no direction. The clamp is
// needed because rounding can push the dot product of two nearly equal directions just past 1,
// where acos gives NaN.
double DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Each aimed tap comes no sooner than the reaction after its target came into sight, and the bullets
// leave at an angle from the target that grows with the aim error.
TEST(HumanBot, ReactionDelayAndAimErrorShowInItsTaps) {
    struct Case {
        uint32_t seed;
        float reaction, spread, aimError;
        double fewestDegrees, mostDegrees;
    };
    // The first two rows aim perfectly and differ in reaction; the last two raise the aim error to
    // 1 and 2.5, and the expected band of degrees moves up with it.
    const Case cases[] = {
        {1, 0.35f, 0.1f, 0.0f, 0.0, 0.3},
        {2, 1.0f, 0.0f, 0.0f, 0.0, 0.3},
        {3, 0.35f, 0.1f, 1.0f, 0.5, 1.3},
        {4, 0.2f, 0.1f, 2.5f, 1.3, 3.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        HumanBotSettings settings;
        settings.reaction = c.reaction;
        settings.reactionSpread = c.spread;
        settings.aimError = c.aimError;
        settings.explosiveChance = 0.0f;
        const HumanRun run = PlayHuman("levels/1_dusty_road.json", c.seed, settings);
        // Besides giving the average enough samples, this guards the call to front() and the
        // division by the number of taps.
        ASSERT_GE(run.taps.size(), 4u);
        // The earliest tap allowed is the reaction less its spread, less 0.02 s of slack, a little
        // over one frame (1/60 is about 0.017 s). For the first row that is 0.35 - 0.1 - 0.02 =
        // 0.23 s after the start.
        EXPECT_GE(run.taps.front().time - run.startedAt, c.reaction - c.spread - 0.02);
        double degrees = 0.0;
        for (const HumanBot::AimedTap& tap : run.taps) {
            EXPECT_GE(tap.time - tap.sightedAt, c.reaction - c.spread - 0.02);
            const auto volley = run.volleys.find(tap.frame);
            ASSERT_NE(volley, run.volleys.end()) << "a tap that fired nothing, frame " << tap.frame;
            degrees += DegreesBetween(volley->second, tap.meant);
        }
        degrees /= static_cast<double>(run.taps.size());
        // The bounds hold for the mean over all taps, so a single shot may fall outside them.
        EXPECT_GE(degrees, c.fewestDegrees);
        EXPECT_LE(degrees, c.mostDegrees);
    }
}

TEST(HumanBot, ASeedReplaysExactly) {
    const HumanRun first = PlayHuman("levels/2_the_saloon.json", 7, {});
    const HumanRun second = PlayHuman("levels/2_the_saloon.json", 7, {});
    // Without this, two runs that never fired would pass as an exact replay. The directions are
    // then compared for equality, with no tolerance.
    ASSERT_FALSE(first.volleys.empty());
    EXPECT_EQ(first.volleys, second.volleys);
    EXPECT_EQ(first.outcome, second.outcome);
}

TEST(HumanBotOptions, SetKnownKeysAndRefuseTheRestWithoutChangingAnything) {
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    };
    // The value "2x" checks that a number followed by other characters is refused, and the last
    // row puts a valid pair before a broken one. Messages are matched as substrings, so the full
    // text may say more.
    const Case cases[] = {
        {"reaction=0.5, aim_error=2", true, ""},
        {"", true, ""},
        {"aim_eror=2", false, "unknown key 'aim_eror'"},
        {"aim_error=wide", false, "aim_error needs a number"},
        {"aim_error=2x", false, "aim_error needs a number"},
        {"explosive_chance=1.5", false, "explosive_chance is a chance from 0 to 1"},
        {"reaction=0.5,tap_interval", false, "expected KEY=VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HumanBotSettings settings;
        const Engine::Status status = ApplyBotOptions(c.text, settings);
        EXPECT_EQ(status.Ok(), c.ok);
        if (!c.ok) {
            EXPECT_NE(status.GetError().message.find(c.message), std::string::npos)
                << status.GetError().message;
            // The last row is where this matters: its reaction=0.5 is valid and comes first, yet
            // must not stick once the rest is refused.
            EXPECT_FLOAT_EQ(settings.reaction, HumanBotSettings{}.reaction);
        }
    }
    HumanBotSettings settings;
    ASSERT_TRUE(ApplyBotOptions("reaction=0.5, aim_error=2", settings).Ok());
    EXPECT_FLOAT_EQ(settings.reaction, 0.5f);
    EXPECT_FLOAT_EQ(settings.aimError, 2.0f);
}

// Two levels, a handful of seeds, run by the real executable: the figures come out the same twice,
// one run at a time or three at once.
TEST(Balance, GivesTheSameFiguresTwice) {
    Testing::TempDir folder;
    ChildRunSetup child;
    child.executable = PRAIRIE_EXECUTABLE;
    child.assets = PRAIRIE_SOURCE_ASSETS;
    child.folder = folder.Path();
    BalanceSetup setup;
    setup.levels = {"levels/1_dusty_road.json", "levels/3_boot_hill.json"};
    setup.seeds = 4;
    int reported = 0;
    // Two levels with four seeds each make 8 runs, the total expected at each call; the last call
    // must report all 8 as done.
    setup.progress = [&](int done, int total) {
        EXPECT_EQ(total, 8);
        reported = done;
    };
    setup.jobs = 1;
    const auto first = RunBalance(setup, ChildProcessPlayer(child));
    ASSERT_TRUE(first) << first.GetError().ToString();
    EXPECT_EQ(reported, 8);
    // Only the number of jobs changes between the two passes, so a difference in the dumped
    // figures, or in the order of the levels, would come from running at once.
    setup.jobs = 3;
    const auto second = RunBalance(setup, ChildProcessPlayer(child));
    ASSERT_TRUE(second) << second.GetError().ToString();
    EXPECT_EQ(BalanceJson(first.Value()).dump(), BalanceJson(second.Value()).dump());
    ASSERT_EQ(first.Value().size(), 2u);
    for (const LevelFigures& level : first.Value()) {
        EXPECT_EQ(level.runs, 4);
        EXPECT_GT(level.shotsPerKill, 1.0) << level.level << ": a person misses now and then";
    }
    EXPECT_NE(BalanceTable(first.Value()).find("levels/3_boot_hill.json"), std::string::npos);
}

// The level is missing only once the child process tries to load it, so this checks that the
// failure travels back to the caller as an error that names the level.
TEST(Balance, ARunThatCannotStartIsAnError) {
    Testing::TempDir folder;
    ChildRunSetup child;
    child.executable = PRAIRIE_EXECUTABLE;
    child.assets = PRAIRIE_SOURCE_ASSETS;
    child.folder = folder.Path();
    BalanceSetup setup;
    setup.levels = {"levels/no_such_level.json"};
    setup.seeds = 1;
    const auto figures = RunBalance(setup, ChildProcessPlayer(child));
    ASSERT_FALSE(figures);
    EXPECT_NE(figures.GetError().ToString().find("no_such_level"), std::string::npos);
}

} // namespace
