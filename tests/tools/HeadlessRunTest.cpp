#include "core/EcsStartup.h"
#include "core/GameTypes.h"
#include "core/LevelData.h"
#include "engine/app/Runtime.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "tools/PlaySession.h"
#include "tools/Validator.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// One headless run of the shipped game, as `prairie --headless` runs it.
struct Outcome {
    nlohmann::json summary;
    std::vector<std::string> trace;
};

using FrameHook = std::function<void(Engine::Runtime&, int frame)>;

Outcome Play(const Prairie::SessionOptions& given, uint32_t seed, int maxFrames, const FrameHook& hook = {}) {
    Testing::TempDir folder;
    Engine::EngineSettings settings;
    settings.assets = PRAIRIE_SOURCE_ASSETS;
    settings.prefsFile = folder.Path() / "prefs.json";
    settings.seed = seed;
    settings.headless = true;
    Prairie::SessionOptions options = given;
    if (options.traceFile.empty())
        options.traceFile = (folder.Path() / "trace.jsonl").string();
    Outcome run;
    {
        Engine::Runtime runtime(settings);
        Prairie::RegisterGameTypes(runtime.Types());
        Prairie::PlaySession session(runtime, options);
        const Engine::Status begun = session.Begin();
        EXPECT_TRUE(begun.Ok()) << (begun.Ok() ? "" : begun.GetError().ToString());
        if (!begun.Ok())
            return run;
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (hook)
                hook(runtime, frame);
            session.BeforeFrame();
            runtime.Frame(1.0f / 60.0f);
            if (!session.AfterFrame())
                break;
        }
        run.summary = session.Summary();
    }
    std::ifstream in(options.traceFile);
    for (std::string line; std::getline(in, line);)
        run.trace.push_back(line);
    return run;
}

constexpr int MinuteOfFrames = 60 * 60;

std::vector<std::string> ShippedLevels() {
    std::ifstream in(std::filesystem::path(PRAIRIE_SOURCE_ASSETS) / "config" / "game.json");
    const nlohmann::json config = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    if (config.is_object() && config.contains("levels"))
        for (const auto& level : config["levels"])
            levels.push_back(level.get<std::string>());
    return levels;
}

TEST(HeadlessRun, DoingNothingFailsTheSecondLevel) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 2u);
    Prairie::SessionOptions options;
    options.level = levels[1];
    // The start control is used once; then nobody shoots.
    const Outcome run = Play(options, 1, 3 * MinuteOfFrames, [](Engine::Runtime& runtime, int frame) {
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
    const Outcome first = Play(recorded, 3, 2 * MinuteOfFrames);

    Prairie::SessionOptions replayed;
    replayed.fresh = true;
    replayed.inputFile = recorded.recordFile;
    const Outcome second = Play(replayed, 3, static_cast<int>(first.summary.value("frames", 0)));
    ASSERT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
}

TEST(HeadlessRun, FreshInstallPlaysTheTutorialToCompletion) {
    Prairie::SessionOptions options;
    options.autoplay = true;
    options.fresh = true;
    const Outcome run = Play(options, 1, 5 * MinuteOfFrames);
    EXPECT_EQ(run.summary.value("outcome", ""), "complete");
    EXPECT_EQ(run.summary.value("level", -1), 1);
}

// A three-stop level kept in a folder of its author's own, outside the assets.
std::string ThreeStopLevel() {
    std::ifstream in(std::filesystem::path(PRAIRIE_TEST_FIXTURES) / "levels" / "three_stops.json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Engine::SceneObject* PlacedLevel(Engine::Runtime& runtime) {
    const Prairie::LevelData* level = runtime.CurrentScene().FindBehaviour<Prairie::LevelData>();
    return level ? &level->Object() : nullptr;
}

TEST(HeadlessRun, ALevelOutsideTheAssetsValidatesAndPlaysToCompletion) {
    Testing::TempDir author;
    const std::filesystem::path level = author.Write("mine.json", ThreeStopLevel());
    const std::vector<Prairie::AssetProblem> problems =
        Prairie::ValidateAssets(PRAIRIE_SOURCE_ASSETS, {level.string()});
    for (const Prairie::AssetProblem& problem : problems)
        ADD_FAILURE() << problem.ToString();

    Prairie::SessionOptions options;
    options.autoplay = true;
    options.level = level.string();
    const Outcome run = Play(options, 1, 5 * MinuteOfFrames);
    EXPECT_EQ(run.summary.value("outcome", ""), "complete");
    EXPECT_EQ(run.summary.value("kills", 0), 3);
}

// The file is rewritten between frames: a broken save leaves the running level alone, a good one
// starts the level again from the file.
TEST(HeadlessRun, AWatchedLevelReloadsOnEveryGoodSave) {
    Testing::TempDir author;
    const std::string text = ThreeStopLevel();
    const std::filesystem::path level = author.Write("mine.json", text);
    std::string renamed = text;
    renamed.replace(renamed.find("MyFirstLevel"), 12, "Renamed");

    Prairie::SessionOptions options;
    options.autoplay = true;
    options.watch = true;
    options.level = level.string();
    const Engine::Scene* firstScene = nullptr;
    std::vector<std::string> names;
    Play(options, 1, 120, [&](Engine::Runtime& runtime, int frame) {
        if (frame == 10) {
            firstScene = &runtime.CurrentScene();
            author.Write("mine.json", text.substr(0, text.size() / 2));
        }
        if (frame == 60) {
            EXPECT_EQ(&runtime.CurrentScene(), firstScene) << "a broken save must keep the running level";
            author.Write("mine.json", renamed);
        }
        if (frame == 62) {
            EXPECT_NE(&runtime.CurrentScene(), firstScene) << "a good save must reload the level";
        }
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
    const Outcome first = Play(recorded, 2, 10 * MinuteOfFrames);

    Prairie::SessionOptions replayed;
    replayed.level = recorded.level;
    replayed.inputFile = recorded.recordFile;
    replayed.replayToEnd = true;
    const Outcome second = Play(replayed, 2, 10 * MinuteOfFrames);
    EXPECT_EQ(first.summary.value("outcome", ""), "complete");
    EXPECT_EQ(first.summary.value("stopped", ""), "level over");
    EXPECT_EQ(second.summary, first.summary);
}

// One test per shipped level, so the runs spread over the test runner's workers.
class BotCompletesLevel : public ::testing::TestWithParam<int> {};

TEST_P(BotCompletesLevel, WithTheDefaultSeedAndFiveOthers) {
    const std::vector<std::string> levels = ShippedLevels();
    const size_t index = static_cast<size_t>(GetParam());
    ASSERT_LT(index, levels.size());
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Prairie::SessionOptions options;
        options.autoplay = true;
        options.level = levels[index];
        const Outcome run = Play(options, seed, 10 * MinuteOfFrames);
        EXPECT_EQ(run.summary.value("outcome", ""), "complete") << levels[index] << " seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, BotCompletesLevel, ::testing::Range(0, 8));

} // namespace
