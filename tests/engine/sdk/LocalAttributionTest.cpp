/*
 * Runs the attribution service inside a real engine and reads back the file it writes.
 * Initialisation is asynchronous: Initialize() is followed by an engine step before the service
 * counts as ready, and a Journal records the callback and its thread. Reports are checked by
 * parsing the log, which holds one JSON object per line.
 */
#include "engine/sdk/LocalAttribution.h"

#include "SdkTestJournal.h"
#include "engine/core/Services.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace SdkTests {
namespace {

// A malformed line or one without "event" throws and so fails the test instead of being skipped; a
// file that can't be opened gives an empty list.
std::vector<std::string> LoggedEvents(const std::filesystem::path& file) {
    std::vector<std::string> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return events;
}

TEST(LocalAttribution, InitialisesOnAWorkerAndAppendsEveryReportToTheLog) {
    Testing::EngineFixture engine;
    auto& attribution = dynamic_cast<Engine::LocalAttribution&>(*engine.Services().attribution);
    EXPECT_EQ(attribution.LogFile(), engine.Folder().Path() / "attribution.jsonl")
        << "next to the preferences";

    Journal journal;
    EXPECT_FALSE(attribution.IsInitialized());
    attribution.Initialize(journal.Noting("initialized"));
    EXPECT_FALSE(attribution.IsInitialized());
    engine.Step();
    EXPECT_TRUE(attribution.IsInitialized());
    ASSERT_EQ(journal.Events(), (std::vector<std::string>{"initialized"}));
    EXPECT_NE(journal.Threads().front(), std::this_thread::get_id());

    for (int i = 0; i < 3; ++i)
        attribution.ReportAppActivation();
    // A repeated Initialize() still calls back but adds no second "initialize" line to the log.
    attribution.Initialize(journal.Noting("initialized again"));
    engine.Step();
    EXPECT_EQ(journal.Events().back(), "initialized again");
    EXPECT_EQ(LoggedEvents(attribution.LogFile()),
              (std::vector<std::string>{"initialize", "app_activation", "app_activation", "app_activation"}));
}

TEST(LocalAttribution, KeepsTheEarlierLinesOfTheLog) {
    Testing::TempDir folder;
    // The line is in place before the runtime exists, so opening the log must append and not
    // truncate.
    folder.Write("attribution.jsonl", "{\"event\":\"app_activation\",\"frame\":3}\n");
    Engine::EngineSettings settings;
    settings.assets = folder.Path();
    settings.prefsFile = folder.Path() / "prefs.json";
    Engine::Runtime runtime(settings);
    runtime.GetServices().attribution->ReportAppActivation();
    EXPECT_EQ(LoggedEvents(folder.Path() / "attribution.jsonl"),
              (std::vector<std::string>{"app_activation", "app_activation"}));
}

} // namespace
} // namespace SdkTests
