// The human bot plays the shipped game as a person would: late, a little off, and the same way for a
// seed; the balance run over it gives the same figures however many runs go at once.
#include "tools/HumanBot.h"
#include "engine/app/Runtime.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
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

// What one play of a level leaves behind. The taps are the bot's own record of what it meant to
// hit; the volleys and the start time are read back from the trace, so a test can set the intent
// against what the game did. A tap and its volley are paired by frame number.
struct HumanRun {
    std::vector<HumanBot::AimedTap> taps;
    // The direction of each volley fired, by frame, and when play started.
    std::map<int64_t, glm::vec3> volleys;
    // Stays 0 when the trace holds no "game started" event.
    double startedAt = 0.0;
    // Remains "running" when the frame limit ends the play before the level does.
    std::string outcome;
};

// Plays one level with a fresh HumanBot and gathers its taps, volleys and outcome. The progress
// file and the trace live in a temporary folder of this call, so two calls share no saved state
// and can be compared with each other.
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
        // The session and the runtime end with this block, before the trace is opened below; what
        // the tests need from them and from the bot goes into run first.
        Engine::Runtime runtime(engineSettings);
        RegisterGameTypes(runtime.Types());
        PlaySession session(runtime, options);
        EXPECT_TRUE(session.Begin().Ok());
        // The engine and the bot take the same seed, so one number settles the chances of both.
        HumanBot bot(settings, seed);
        // At most 5400 frames of 1/60 s, which is 90 s of game time.
        for (int frame = 0; frame < 60 * 90; ++frame) {
            // The order matters: the bot acts after the session's preparation and before the frame
            // runs, so its tap is handled in that same frame. The tests look up a volley under
            // exactly the tap's frame number.
            session.BeforeFrame();
            bot.BeforeFrame(runtime);
            runtime.Frame(1.0f / 60.0f);
            session.AfterFrame();
            // A summary without an outcome reads as "", which also ends the loop.
            if (session.Summary().value("outcome", "") != "running")
                break;
        }
        run.taps = bot.Taps();
        run.outcome = session.Summary().value("outcome", "");
    }
    std::ifstream in(options.traceFile);
    // The trace holds one JSON object a line; parse throws on a line that is not JSON, which fails
    // the test.
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        // Each line must have an "event" key, as operator[] on a const json object does not allow
        // for a missing one. A second volley in the same frame would replace the first in the map.
        if (event["event"] == "volley")
            run.volleys[event["frame"].get<int64_t>()] = {event["dir"][0], event["dir"][1], event["dir"][2]};
        else if (event["event"] == "game started")
            run.startedAt = event["time"].get<double>();
    }
    return run;
}

// The angle between two directions of any length but zero. Rounding can bring the dot product of
// two equal directions slightly above 1, where acos gives NaN, hence the clamp.
double DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Each aimed tap comes no sooner than the reaction after its target came into sight, and the bullets
// leave at an angle from the target that grows with the aim error.
TEST(HumanBot, ReactionDelayAndAimErrorShowInItsTaps) {
    // Times are in seconds. The two bounds in degrees hold for the mean over all taps of a run,
    // not for a single tap.
    struct Case {
        uint32_t seed;
        float reaction, spread, aimError;
        double fewestDegrees, mostDegrees;
    };
    // The first two rows have no aim error, so the bullets must leave almost straight at what was
    // meant. The earliest tap allowed is reaction less spread less 0.02: 0.35 - 0.1 - 0.02 = 0.23
    // s in the first row, 0.98 s in the second.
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
        // Zero in every case, so the rows differ only in seed, reaction, spread and aim error.
        settings.explosiveChance = 0.0f;
        const HumanRun run = PlayHuman("levels/1_dusty_road.json", c.seed, settings);
        // Enough taps for a mean to say something; it also keeps front() and the division below
        // valid.
        ASSERT_GE(run.taps.size(), 4u);
        // The 0.02 s of slack is a little more than one frame (1/60 s, about 0.017). The first tap
        // is measured from the start of play as well as, in the loop, from its sighting.
        EXPECT_GE(run.taps.front().time - run.startedAt, c.reaction - c.spread - 0.02);
        double degrees = 0.0;
        for (const HumanBot::AimedTap& tap : run.taps) {
            EXPECT_GE(tap.time - tap.sightedAt, c.reaction - c.spread - 0.02);
            // The assertion has to stop the test here, since the iterator is dereferenced just
            // below.
            const auto volley = run.volleys.find(tap.frame);
            ASSERT_NE(volley, run.volleys.end()) << "a tap that fired nothing, frame " << tap.frame;
            degrees += DegreesBetween(volley->second, tap.meant);
        }
        degrees /= static_cast<double>(run.taps.size());
        // The lower bound matters as much as the upper: a bot that ignored aimError would pass the
        // upper one with a mean near 0.
        EXPECT_GE(degrees, c.fewestDegrees);
        EXPECT_LE(degrees, c.mostDegrees);
    }
}

// Frames and directions are compared for exact equality, without a tolerance. Two empty maps would
// be equal too, so the first run must have fired at least once.
TEST(HumanBot, ASeedReplaysExactly) {
    const HumanRun first = PlayHuman("levels/2_the_saloon.json", 7, {});
    const HumanRun second = PlayHuman("levels/2_the_saloon.json", 7, {});
    ASSERT_FALSE(first.volleys.empty());
    EXPECT_EQ(first.volleys, second.volleys);
    EXPECT_EQ(first.outcome, second.outcome);
}

// Options are applied all or none: a bad item anywhere in the text leaves the settings as they
// were, even where a good item came before it.
TEST(HumanBotOptions, SetKnownKeysAndRefuseTheRestWithoutChangingAnything) {
    struct Case {
        const char* text;
        bool ok;
        const char* message;
    };
    // An empty text is valid and changes nothing, and a space after the comma is allowed. "2x"
    // must be refused rather than read as 2.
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
            // The last row puts this to the test: its reaction=0.5 is good, but the item after it
            // is not, so reaction must still be the default.
            EXPECT_FLOAT_EQ(settings.reaction, HumanBotSettings{}.reaction);
        }
    }
    // The loop above only checks that good text is accepted; this checks that the values arrive.
    HumanBotSettings settings;
    ASSERT_TRUE(ApplyBotOptions("reaction=0.5, aim_error=2", settings).Ok());
    EXPECT_FLOAT_EQ(settings.reaction, 0.5f);
    EXPECT_FLOAT_EQ(settings.aimError, 2.0f);
}

// Every preset is named by its settings and plays as exactly those settings in a child run; a list
// keeps its order, and an unknown or repeated name is refused with the presets named.
TEST(PlayerModels, PresetsParseAndShowTheirSettings) {
    // The names are given out of their usual order and with a stray space; the indices used below
    // (0 skilled, 1 casual, 2 typical) rely on the order given.
    const auto players = ParsePlayers("skilled, casual,typical");
    ASSERT_TRUE(players) << players.GetError().ToString();
    ASSERT_EQ(players.Value().size(), 3u);
    EXPECT_EQ(players.Value()[0].name, "skilled");
    EXPECT_EQ(players.Value()[1].name, "casual");
    const PlayerModel& typical = players.Value()[2];
    EXPECT_EQ(typical.name, "typical");
    EXPECT_EQ(BotOptionsText(typical.settings), BotOptionsText(HumanBotSettings{}))
        << "typical is the bot's defaults";
    EXPECT_EQ(DescribeSettings(typical.settings),
              "reaction 0.35 s, aim error 1 deg, aim 120 deg/s, tap every 0.3 s");
    // Settings written as option text and read back must give the same text, because that text is
    // how a child run receives its player. The aim error is compared as a number too, which would
    // show a value lost in the writing.
    for (const PlayerModel& player : players.Value()) {
        SCOPED_TRACE(player.name);
        EXPECT_FALSE(player.basis.empty());
        HumanBotSettings read;
        ASSERT_TRUE(ApplyBotOptions(BotOptionsText(player.settings), read).Ok());
        EXPECT_EQ(BotOptionsText(read), BotOptionsText(player.settings));
        EXPECT_FLOAT_EQ(read.aimError, player.settings.aimError);
    }
    EXPECT_LT(players.Value()[1].settings.tapInterval, 1.0f);
    EXPECT_GT(players.Value()[1].settings.aimError, typical.settings.aimError);
    EXPECT_LT(players.Value()[0].settings.aimError, typical.settings.aimError);

    struct Case {
        const char* text;
        const char* message;
    };
    // The last row holds only blanks and a comma: a list that names nobody is an error, not an
    // empty result.
    const Case cases[] = {
        {"typical,expert", "no player model 'expert' (expected casual, typical, skilled)"},
        {"casual,casual", "player model 'casual' is given twice"},
        {" , ", "no player model given"},
    };
    for (const Case& c : cases) {
        const auto refused = ParsePlayers(c.text);
        ASSERT_FALSE(refused) << c.text;
        EXPECT_NE(refused.GetError().message.find(c.message), std::string::npos)
            << refused.GetError().message;
    }
}

// Two levels, a handful of seeds, run by the real executable as a preset player: the figures come
// out the same twice, one run at a time or three at once, and the table names the model's settings.
TEST(Balance, GivesTheSameFiguresTwice) {
    Testing::TempDir folder;
    const PlayerModel casual = ParsePlayers("casual").Value().front();
    ChildRunSetup child;
    child.executable = PRAIRIE_EXECUTABLE;
    child.assets = PRAIRIE_SOURCE_ASSETS;
    child.folder = folder.Path();
    // The model reaches the executable as option text, not as a struct.
    child.bot = BotOptionsText(casual.settings);
    BalanceSetup setup;
    // Two levels with four seeds each make the 8 runs that the progress callback expects as its
    // total.
    setup.levels = {"levels/1_dusty_road.json", "levels/3_boot_hill.json"};
    setup.seeds = 4;
    int reported = 0;
    setup.progress = [&](int done, int total) {
        EXPECT_EQ(total, 8);
        reported = done;
    };
    // Only the number of jobs changes between the two calls, so any difference in the figures
    // would come from runs going side by side.
    setup.jobs = 1;
    const auto first = RunBalance(setup, ChildProcessPlayer(child));
    ASSERT_TRUE(first) << first.GetError().ToString();
    EXPECT_EQ(reported, 8);
    setup.jobs = 3;
    const auto second = RunBalance(setup, ChildProcessPlayer(child));
    ASSERT_TRUE(second) << second.GetError().ToString();
    const std::vector<PlayerFigures> once = {{casual, first.Value()}}, again = {{casual, second.Value()}};
    // Comparing the dumped text covers every figure the JSON carries, and their order, in one
    // check.
    EXPECT_EQ(BalanceJson(once).dump(), BalanceJson(again).dump());
    ASSERT_EQ(first.Value().size(), 2u);
    for (const LevelFigures& level : first.Value()) {
        EXPECT_EQ(level.runs, 4);
        EXPECT_GT(level.shotsPerKill, 1.0) << level.level << ": a person misses now and then";
    }
    const std::string table = BalanceTable(once);
    EXPECT_NE(table.find("levels/3_boot_hill.json"), std::string::npos);
    EXPECT_NE(table.find("casual (" + DescribeSettings(casual.settings) + ")"), std::string::npos) << table;
    // JSON keeps numbers as double, so the value is read back as float before it is compared with
    // the float setting.
    EXPECT_FLOAT_EQ(BalanceJson(once)["players"][0]["settings"]["aimError"].get<float>(),
                    casual.settings.aimError);
}

// A failed run must make the whole balance fail with an error that names the level, rather than be
// left out of the figures.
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

// A configuration the game would refuse is refused by balance in the game's words, with its status and
// never an abort.
TEST(Balance, ABrokenConfigurationIsRefusedInTheGamesWords) {
    struct Case {
        const char* config;
        const char* message;
    };
    // Each row spoils config/game.json in one way: wrong entry type, wrong list type, null entry,
    // a level that does not exist, no list, cut-off JSON. The empty text in the last row stands
    // for no file at all.
    const Case cases[] = {
        {R"({"type": "GameConfig", "levels": [1, 2]})",
         "config/game.json: /levels/0: expected an asset path"},
        {R"({"type": "GameConfig", "levels": "all"})", "config/game.json: /levels: expected an array"},
        {R"({"type": "GameConfig", "levels": [null]})",
         "config/game.json: /levels/0: expected a level's path"},
        {R"({"type": "GameConfig", "levels": ["levels/none.json"]})",
         "cannot read 'levels/none.json': no such file"},
        {R"({"type": "GameConfig"})", "config/game.json: /levels: lists no levels"},
        {R"({"type": "GameConfig", "levels": )", "config/game.json: /: invalid JSON"},
        {"", "cannot read 'config/game.json': no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        Testing::TempDir assets;
        assets.Write("scenes.json", R"({"scenes": []})");
        if (*c.config)
            assets.Write("config/game.json", c.config);
        const std::filesystem::path errors = assets.Path() / "errors.txt";
        // No level is named on the command line, so balance has to take the list from the
        // configuration under test.
        const int status = Engine::Platform::RunProcess(
            {PRAIRIE_EXECUTABLE, "--assets", assets.Path().string(), "balance", "--seeds", "1"}, errors);
        // Exactly 1, not just nonzero, tells an orderly refusal from a crash.
        EXPECT_EQ(status, 1);
        std::ifstream in(errors);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(told.find(c.message), std::string::npos) << told;
    }
}

} // namespace
