#include "engine/app/CrashGuard.h"
#include "engine/core/FileReader.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

class ThrowingBehaviour : public Engine::Behaviour {
public:
    void EngineFrame() override { throw std::runtime_error("the saloon door fell off"); }
};

// Matches names that begin with "crash-", in this folder alone. The iterator throws if the folder
// does not exist, so call it only after a crash has been reported.
std::vector<std::filesystem::path> CrashReports(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("crash-", 0) == 0)
            reports.push_back(entry.path());
    return reports;
}

// A behaviour that throws mid-frame ends the run with status 70, progress on disk and a report that
// says what happened; a run that ends normally keeps its own status and writes no report.
TEST(CrashGuard, AThrowingFrameSavesProgressAndWritesAReport) {
    Testing::EngineFixture fixture;
    Engine::PrefsStore& prefs = *fixture.Services().prefs;
    const std::filesystem::path dataFolder = fixture.Folder().Path() / "data";

    // The callback's own status comes back, and not even the data folder is created.
    EXPECT_EQ(Engine::RunGuarded(prefs, dataFolder, [] { return 3; }), 3);
    EXPECT_FALSE(std::filesystem::exists(dataFolder));

    fixture.Scene().CreateObject("Door").AddBehaviour<ThrowingBehaviour>();
    // Left unsaved on purpose: finding it on disk later shows that the guard wrote it.
    prefs.SetInt("_lvl", 5);
    testing::internal::CaptureStderr();
    const int status = Engine::RunGuarded(prefs, dataFolder, [&] {
        fixture.Step(3);
        return 0;
    });
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, Engine::CrashExit);
    EXPECT_EQ(Engine::CrashExit, 70);

    EXPECT_FALSE(prefs.Dirty());
    // A second store on the same file reads what is on disk, not what the first one holds in
    // memory.
    EXPECT_EQ(Engine::PrefsStore(prefs.File()).GetInt("_lvl"), 5);
    const std::vector<std::filesystem::path> reports = CrashReports(dataFolder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].extension(), ".txt");
    const std::string report = Engine::ReadWholeFile(reports[0]).text;
    EXPECT_NE(report.find("the saloon door fell off"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:"), std::string::npos) << report;
    EXPECT_NE(told.find(reports[0].string()), std::string::npos) << told;
}

// Memory running out where nothing can catch it (here in a thread of its own) still ends the process with
// the report and status 70, not an abort.
TEST(CrashGuard, AFailureNothingCanCatchEndsWithTheReport) {
    Testing::TempDir folder;
    const std::filesystem::path dataFolder = folder.Path() / "data";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(STDERR_FILENO);
        Engine::InstallCrashHandler(dataFolder);
        std::thread([] { throw std::bad_alloc(); }).join();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), Engine::CrashExit);
    const std::vector<std::filesystem::path> reports = CrashReports(dataFolder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(Engine::ReadWholeFile(reports[0]).text.find("out of memory"), std::string::npos);
}

// A report that cannot be written is no secret either: the path and the reason are told.
TEST(CrashGuard, AReportThatCannotBeWrittenSaysWhereAndWhy) {
    Testing::EngineFixture fixture;
    // A regular file stands where the data folder should be.
    const std::filesystem::path blocked = fixture.Folder().Write("blocked", "not a folder");
    testing::internal::CaptureStderr();
    const int status = Engine::RunGuarded(*fixture.Services().prefs, blocked,
                                          []() -> int { throw std::runtime_error("lost"); });
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, Engine::CrashExit);
    EXPECT_NE(told.find("no crash report could be written in '" + blocked.string() + "'"), std::string::npos)
        << told;
    EXPECT_NE(told.find("Not a directory"), std::string::npos) << told;
}

} // namespace
