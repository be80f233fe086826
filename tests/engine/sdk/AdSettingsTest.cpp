/*
 * Checks how the settings of the test advertisements are read from an option string and from JSON,
 * and how tall a banner is for a given width. Options are applied as a whole or not at all: one
 * bad item leaves the settings as they were and gives a status that carries the error. A file
 * named among the options is the base, and the other keys are laid over it. The size checks
 * compare exact pixel heights.
 */
#include "engine/sdk/AdSettings.h"
#include "engine/sdk/Ads.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Engine::AdSettings;

TEST(AdOptions, SetTheNamedValuesAndLeaveTheRest) {
    AdSettings settings;
    // The space after the first comma is accepted. The chances and times at the ends of their
    // ranges, such as show_fail=1 and reward_countdown=0, are valid too.
    ASSERT_TRUE(Engine::ApplyAdOptions(
        "fill=0.25, latency=1.5,load_fail=0.1,show_fail=1,countdown=4,reward_countdown=0,linger=0.5",
        settings));
    EXPECT_FLOAT_EQ(settings.fill, 0.25f);
    EXPECT_FLOAT_EQ(settings.latency, 1.5f);
    EXPECT_FLOAT_EQ(settings.loadFail, 0.1f);
    EXPECT_FLOAT_EQ(settings.showFail, 1.0f);
    EXPECT_FLOAT_EQ(settings.countdown, 4.0f);
    EXPECT_FLOAT_EQ(settings.rewardCountdown, 0.0f);
    EXPECT_FLOAT_EQ(settings.linger, 0.5f);
    // Not named in the options, so it keeps its default.
    EXPECT_FALSE(settings.offline);

    AdSettings untouched;
    ASSERT_TRUE(Engine::ApplyAdOptions("", untouched));
    EXPECT_FLOAT_EQ(untouched.fill, AdSettings{}.fill);
}

TEST(AdOptions, RefuseBadInputAndChangeNothing) {
    const char* bad[] = {
        "fill",           // no value
        "fill=lots",      // not a number
        "fill=0.5x",      // trailing junk
        "fill=1.5",       // a chance above 1
        "load_fail=-0.1", // a chance below 0
        "latency=-1",     // negative time
        "countdown=nan",  // not a finite number
        "reward_countdown=1e9",
        "speed=2",             // unknown key
        "fill=0.5,colour=red", // one bad item spoils the lot
        "file=/nonexistent/ads.json",
    };
    for (const char* options : bad) {
        AdSettings settings;
        // A value that none of the bad strings contains. If an item such as fill=0.5 were applied
        // before colour=red was refused, the check below would see 0.5.
        settings.fill = 0.75f;
        const Engine::Status status = Engine::ApplyAdOptions(options, settings);
        // A status converts to true on success and to false when it holds an error.
        EXPECT_FALSE(status) << options;
        EXPECT_FLOAT_EQ(settings.fill, 0.75f) << options;
    }
}

TEST(AdOptions, AFileIsReadFirstAndTheOtherKeysOverrideIt) {
    Testing::TempDir folder;
    const auto file = folder.Write("ads.json", R"({"fill": 0.5, "latency": 2, "offline": true})");
    AdSettings settings;
    // The file stands last in the string but is still read first: it brings latency 2, which the
    // option then replaces with 0.25. The fill of 0.5 comes from the file untouched.
    ASSERT_TRUE(Engine::ApplyAdOptions("latency=0.25,file=" + file.string(), settings));
    EXPECT_FLOAT_EQ(settings.fill, 0.5f);
    EXPECT_FLOAT_EQ(settings.latency, 0.25f) << "the option wins over the file whatever the order";
    EXPECT_TRUE(settings.offline);

    // A folder where the file should be is refused with its path, not read as a stream.
    const Engine::Status status = Engine::ApplyAdOptions("file=" + folder.Path().string(), settings);
    ASSERT_FALSE(status);
    EXPECT_NE(status.GetError().message.find("'" + folder.Path().string() + "' is a folder"),
              std::string::npos)
        << status.GetError().message;
}

TEST(AdSettingsFile, NamesTheFileAndTheFaultyMember) {
    struct Case {
        const char* json;
        // Where the fault lies within the JSON, written as a slash and the name of the member.
        const char* pointer;
    };
    // Covers a wrong type, a chance above 1, a number where a boolean belongs, an unknown member
    // and a document that is not an object.
    const Case cases[] = {
        {R"({"fill": "high"})", "/fill"}, {R"({"fill": 2})", "/fill"}, {R"({"offline": 1})", "/offline"},
        {R"({"rate": 1})", "/rate"},      {R"([1, 2])", ""},
    };
    for (const Case& c : cases) {
        AdSettings settings;
        const Engine::Status status =
            Engine::ApplyAdSettingsJson(nlohmann::json::parse(c.json), "sdk/ads.json", settings);
        ASSERT_FALSE(status) << c.json;
        EXPECT_EQ(status.GetError().file, "sdk/ads.json");
        EXPECT_EQ(status.GetError().pointer, c.pointer) << c.json;
        EXPECT_FLOAT_EQ(settings.fill, AdSettings{}.fill) << c.json;
    }
}

TEST(AdSize, AnchoredAdaptiveHeightFollowsTheWidthWithinBounds) {
    struct Case {
        int width, height;
    };
    // The heights follow width * 50 / 320, kept between 50 and 90. A width of 540 gives 84.375 and
    // so 84, 200 would give 31 and is raised to 50, and 1080 would give 168 and is held at 90.
    const Case cases[] = {{320, 50}, {540, 84}, {480, 75}, {200, 50}, {1080, 90}};
    for (const Case& c : cases) {
        EXPECT_EQ(Engine::AdSize::AnchoredAdaptivePortrait(c.width).height, c.height) << c.width;
        EXPECT_EQ(Engine::AdSize::AnchoredAdaptivePortrait(c.width).width, c.width);
    }
    // A full-width size carries a marker as its width until OnScreen is given the real screen
    // width, from which the height is then worked out.
    const Engine::AdSize full = Engine::AdSize::AnchoredAdaptivePortrait(Engine::AdSize::FullWidth);
    EXPECT_EQ(full.width, Engine::AdSize::FullWidth);
    EXPECT_EQ(full.OnScreen(540).width, 540);
    EXPECT_EQ(full.OnScreen(540).height, 84);
    EXPECT_EQ(full.OnScreen(1440).height, 90);
}

} // namespace
