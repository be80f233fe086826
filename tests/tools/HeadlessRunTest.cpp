#include "core/GameState.h"
#include "core/LevelData.h"
#include "engine/app/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/EcsStartup.h"
#include "game/GameTypes.h"
#include "support/EngineFixture.h"
#include "support/game/ShippedRun.h"
#include "tools/PlaySession.h"
#include "tools/Validator.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Testing::MinuteOfFrames;
using Testing::Outcome;
using Testing::PlayShipped;
using Testing::ShippedLevels;

// The run gets at most 3 * 3600 = 10800 frames, so the level has to be lost within three minutes
// of game time.
TEST(HeadlessRun, DoingNothingFailsTheSecondLevel) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 2u);
    Prairie::SessionOptions options;
    options.level = levels[1];
    // The start control is used once; then nobody shoots.
    const Outcome run = PlayShipped(options, 1, 3 * MinuteOfFrames, [](Engine::Runtime& runtime, int frame) {
        // Frames count from 0 and the hook runs before the frame, so two frames have already been
        // played when the start control is used.
        if (frame == 2)
            if (Prairie::EcsStartup* startup = runtime.CurrentScene().FindBehaviour<Prairie::EcsStartup>())
                startup->OnStart();
    });
    EXPECT_EQ(run.summary.value("outcome", ""), "failed");
}

TEST(HeadlessRun, ARecordedRunReplaysToTheSameTrace) {
    Testing::TempDir folder;
    Prairie::SessionOptions recorded;
    recorded.autoplay = true;
    recorded.fresh = true;
    recorded.recordFile = (folder.Path() / "presses.jsonl").string();
    const Outcome first = PlayShipped(recorded, 3, 2 * MinuteOfFrames);

    Prairie::SessionOptions replayed;
    replayed.fresh = true;
    replayed.inputFile = recorded.recordFile;
    // The frame count of the first run caps the second, so both traces cover the same stretch of
    // play.
    const Outcome second = PlayShipped(replayed, 3, static_cast<int>(first.summary.value("frames", 0)));
    // Two empty traces would compare equal and prove nothing.
    ASSERT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
}

TEST(HeadlessRun, FreshInstallPlaysTheTutorialToCompletion) {
    Prairie::SessionOptions options;
    options.autoplay = true;
    options.fresh = true;
    const Outcome run = PlayShipped(options, 1, 5 * MinuteOfFrames);
    EXPECT_EQ(run.summary.value("outcome", ""), "complete");
    EXPECT_EQ(run.summary.value("level", -1), 1);
}

// Progress stored at its limits (an index past the list, the completion count at its largest) plays the
// first level, reports it as played and completed, and moves on from it; the tutorial's shot counts as
// the volley it is.
TEST(HeadlessRun, ProgressAtItsLimitsPlaysAndReportsTheLevelPlayed) {
    Prairie::SessionOptions options;
    options.autoplay = true;
    const Outcome run = PlayShipped(options, 1, 5 * MinuteOfFrames, [](Engine::Runtime& runtime, int frame) {
        if (frame != 0)
            return;
        Prairie::GameState::SetCurrentLevel(*runtime.GetServices().prefs, 25);
        Prairie::GameState::SetCurrentLevelSerial(*runtime.GetServices().prefs,
                                                  std::numeric_limits<int>::max());
    });
    EXPECT_EQ(run.summary.value("outcome", ""), "complete");
    EXPECT_EQ(run.summary.value("level", -1), 1);
    EXPECT_GE(run.summary.value("volleys", 0), 1);
    const auto started = std::find_if(run.trace.begin(), run.trace.end(), [](const std::string& line) {
        return line.find("\"game started\"") != std::string::npos;
    });
    ASSERT_NE(started, run.trace.end());
    EXPECT_NE(started->find("\"level\":0"), std::string::npos) << *started;
    // The tutorial's control starts the run and fires its first volley in the same frame.
    ASSERT_NE(started + 1, run.trace.end());
    EXPECT_NE(started[1].find("\"volley\""), std::string::npos) << started[1];
}

// A three-stop level kept in a folder of its author's own, outside the assets.
std::string ThreeStopLevel() {
    std::ifstream in(std::filesystem::path(PRAIRIE_TEST_FIXTURES) / "levels" / "three_stops.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Looks the level up by its LevelData behaviour, not by name, because the watch test renames it
// while running. Gives null when the scene holds no level.
const Engine::SceneObject* PlacedLevel(Engine::Runtime& runtime) {
    const Prairie::LevelData* level = runtime.CurrentScene().FindBehaviour<Prairie::LevelData>();
    return level ? &level->Object() : nullptr;
}

TEST(HeadlessRun, ALevelOutsideTheAssetsValidatesAndPlaysToCompletion) {
    Testing::TempDir author;
    const std::filesystem::path level = author.Write("mine.json", ThreeStopLevel());
    const std::vector<Engine::Error> problems =
        Prairie::ValidateAssets(PRAIRIE_SOURCE_ASSETS, {level.string()});
    // ADD_FAILURE does not end the test, so the level is still played and a validation problem
    // shows up next to the outcome of the run.
    for (const Engine::Error& problem : problems)
        ADD_FAILURE() << problem.ToString();

    Prairie::SessionOptions options;
    options.autoplay = true;
    options.level = level.string();
    const Outcome run = PlayShipped(options, 1, 5 * MinuteOfFrames);
    EXPECT_EQ(run.summary.value("outcome", ""), "complete");
    EXPECT_EQ(run.summary.value("kills", 0), 3);
}

// Levels are read when first played: a broken level leaves a run of another alone, and is reported in
// its own file, before play, when the saved progress makes it the one to play.
TEST(HeadlessRun, ABrokenLevelIsReportedBeforePlayWhenItIsTheOneToPlay) {
    Testing::TempDir folder;
    const std::filesystem::path assets = folder.Path() / "assets";
    // A full copy, not links: one level file is overwritten below, and writing through a link
    // would change the shipped assets.
    std::filesystem::copy(PRAIRIE_SOURCE_ASSETS, assets, std::filesystem::copy_options::recursive);
    const std::string broken = ShippedLevels().at(1);
    // This is well-formed JSON with a number in the waypoints field, so the error must point at
    // that field of the first behaviour and not merely name the file.
    folder.Write("assets/" + broken,
                 R"({"name": "Broken", "behaviours": [{"type": "LevelData", "waypoints": 3}]})");
    // Index 1 is the level overwritten above and index 0 is left intact. Each pass has its own
    // preferences file, so the progress stored in one cannot reach the other.
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        Engine::EngineSettings settings;
        settings.assets = assets;
        settings.prefsFile = folder.Path() / ("prefs" + std::to_string(stored) + ".json");
        settings.headless = true;
        Engine::Runtime runtime(settings);
        Prairie::RegisterGameTypes(runtime.Types());
        // This must come before Begin: the session gets empty options that name no level, so the
        // stored index decides which one is loaded.
        Prairie::GameState::SetCurrentLevel(*runtime.GetServices().prefs, stored);
        Prairie::PlaySession session(runtime, {});
        const Engine::Status begun = session.Begin();
        if (stored == 1) {
            ASSERT_FALSE(begun);
            EXPECT_EQ(begun.GetError().file, broken);
            EXPECT_EQ(begun.GetError().pointer, "/behaviours/0/waypoints");
            continue;
        }
        ASSERT_TRUE(begun) << begun.GetError().ToString();
        session.BeforeFrame();
        runtime.Frame(1.0f / 60.0f);
        const Prairie::EcsStartup* startup = runtime.CurrentScene().FindBehaviour<Prairie::EcsStartup>();
        ASSERT_NE(startup, nullptr);
        EXPECT_NE(startup->Level(), nullptr);
    }
}

// The file is rewritten between frames: a broken save leaves the running level alone, a good one
// starts the level again from the file.
TEST(HeadlessRun, AWatchedLevelReloadsOnEveryGoodSave) {
    Testing::TempDir author;
    const std::string text = ThreeStopLevel();
    const std::filesystem::path level = author.Write("mine.json", text);
    std::string renamed = text;
    // The name being replaced is 12 characters long. If the fixture lost that name, find would
    // return npos and replace would throw.
    renamed.replace(renamed.find("MyFirstLevel"), 12, "Renamed");

    Prairie::SessionOptions options;
    options.autoplay = true;
    options.watch = true;
    options.level = level.string();
    const Engine::Scene* firstScene = nullptr;
    std::vector<std::string> names;
    PlayShipped(options, 1, 120, [&](Engine::Runtime& runtime, int frame) {
        if (frame == 10) {
            firstScene = &runtime.CurrentScene();
            // Half of the text is cut off inside the JSON, so it cannot parse.
            author.Write("mine.json", text.substr(0, text.size() / 2));
        }
        if (frame == 60) {
            EXPECT_EQ(&runtime.CurrentScene(), firstScene) << "a broken save must keep the running level";
            author.Write("mine.json", renamed);
        }
        // The good save is written in the hook of frame 60, so frames 60 and 61 are all the time
        // the reload has.
        if (frame == 62) {
            EXPECT_NE(&runtime.CurrentScene(), firstScene) << "a good save must reload the level";
        }
        // Over 120 frames this samples at 0, 20, 40, 60, 80 and 100. The sample at 60 still sees
        // the old name, because the renamed file was written just above and the session has not
        // run since; that gives four old names and two new ones.
        if (frame % 20 == 0) {
            const Engine::SceneObject* placed = PlacedLevel(runtime);
            names.push_back(placed ? placed->Name() : "none");
        }
    });
    const std::vector<std::string> expected{"MyFirstLevel", "MyFirstLevel", "MyFirstLevel",
                                            "MyFirstLevel", "Renamed",      "Renamed"};
    EXPECT_EQ(names, expected);
}

// A replay with no frame count plays on after its last press until the level is over, as the bot
// did, and so comes to the same summary.
TEST(HeadlessRun, ARecordedRunReplaysToTheSameSummaryWithoutAFrameCount) {
    Testing::TempDir folder;
    Prairie::SessionOptions recorded;
    recorded.autoplay = true;
    recorded.level = ShippedLevels().at(1);
    recorded.recordFile = (folder.Path() / "presses.jsonl").string();
    const Outcome first = PlayShipped(recorded, 2, 10 * MinuteOfFrames);

    Prairie::SessionOptions replayed;
    replayed.level = recorded.level;
    replayed.inputFile = recorded.recordFile;
    replayed.replayToEnd = true;
    const Outcome second = PlayShipped(replayed, 2, 10 * MinuteOfFrames);
    EXPECT_EQ(first.summary.value("outcome", ""), "complete");
    // Shows that the first run ended by itself and not at the cap of 36000 frames, where two
    // unfinished runs could also agree.
    EXPECT_EQ(first.summary.value("stopped", ""), "level over");
    EXPECT_EQ(second.summary, first.summary);
}

// One test per shipped level, so the runs spread over the test runner's workers.
class BotCompletesLevel : public ::testing::TestWithParam<int> {};

TEST_P(BotCompletesLevel, WithTheDefaultSeedAndFiveOthers) {
    const std::vector<std::string> levels = ShippedLevels();
    const size_t index = static_cast<size_t>(GetParam());
    // Has to be an ASSERT: the index is used on the list below, and going on with one out of range
    // would read past its end.
    ASSERT_LT(index, levels.size());
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Prairie::SessionOptions options;
        options.autoplay = true;
        options.level = levels[index];
        const Outcome run = PlayShipped(options, seed, 10 * MinuteOfFrames);
        EXPECT_EQ(run.summary.value("outcome", ""), "complete") << levels[index] << " seed " << seed;
    }
}

// Gives indices 0 to 19, fixed here and not taken from the configuration. With fewer levels the
// bounds check fails; a level added after the twentieth is played only once this range grows.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, BotCompletesLevel, ::testing::Range(0, 20));

} // namespace
