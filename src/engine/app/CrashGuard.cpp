#include "engine/app/CrashGuard.h"

#include "engine/core/StampedPath.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefsStore.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <thread>

namespace Engine {

namespace {

// Freed before a report is written, so that writing it can take memory when none was left.
constexpr std::size_t ReserveBytes = std::size_t{4} << 20;
std::atomic<void*> reserve{nullptr};
std::filesystem::path reportFolder = ".";

void ReleaseReserve() {
    std::free(reserve.exchange(nullptr));
}

// The guard that RunGuarded holds while its play runs, for the frames that a platform's own loop runs
// outside that call (a browser's animation frames).
struct Guard {
    PrefsStore* prefs = nullptr;
    std::filesystem::path dataFolder;
};
Guard activeGuard;

} // namespace

std::string CurrentFailure() {
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "the program could not go on";
    try {
        std::rethrow_exception(current);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

namespace {

void TellReport(const std::filesystem::path& report, const std::filesystem::path& folder,
                const std::string& failure) {
    if (report.empty())
        std::fprintf(stderr, "prairie: no crash report could be written in %s: %s\n",
                     Platform::Quoted(folder).c_str(), failure.c_str());
    else
        std::fprintf(stderr, "prairie: crash report written to %s\n", Platform::Quoted(report).c_str());
}

[[noreturn]] void OnTerminate() {
    ExitWithCrashReport(CurrentFailure() + ", where it could not be caught");
}

} // namespace

void InstallCrashHandler(const std::filesystem::path& dataFolder) {
    reportFolder = dataFolder;
    if (!reserve.load())
        reserve = std::malloc(ReserveBytes);
    std::set_terminate(&OnTerminate);
}

void ExitWithCrashReport(const std::string& message) {
    // Two threads failing at once: the first one reports, the other waits for the exit.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true))
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    ReleaseReserve();
    std::string failure;
    const std::filesystem::path report = WriteCrashReport(reportFolder, message, failure);
    std::fprintf(stderr, "prairie: stopped by an error: %s\n", message.c_str());
    std::fprintf(stderr, "prairie: progress is as it was last saved\n");
    TellReport(report, reportFolder, failure);
    std::fflush(nullptr);
    std::_Exit(CrashExit);
}

std::filesystem::path WriteCrashReport(const std::filesystem::path& dataFolder, const std::string& message,
                                       std::string& failure) {
    const std::filesystem::path file = StampedFreePath((dataFolder / "crash-").string(), ".txt");
    failure = Platform::ReplaceFile(file, "prairie stopped: " + message + "\n\nbacktrace:\n" +
                                              Platform::Backtrace());
    return failure.empty() ? file : std::filesystem::path();
}

namespace {

// Saves progress, writes the report and says where on standard error; returns what the player is shown.
std::string EndGuardedRun(PrefsStore& prefs, const std::filesystem::path& dataFolder,
                          const std::string& message) {
    const bool saved = prefs.Save();
    std::string failure;
    const std::filesystem::path report = WriteCrashReport(dataFolder, message, failure);
    std::fprintf(stderr, "prairie: stopped by an error: %s\n", message.c_str());
    std::fprintf(stderr, "prairie: progress %s\n", saved ? "was saved" : "could not be saved");
    TellReport(report, dataFolder, failure);
    return "prairie stopped: " + message + (saved ? "\nprogress was saved" : "\nprogress could not be saved");
}

} // namespace

int RunGuarded(PrefsStore& prefs, const std::filesystem::path& dataFolder, const std::function<int()>& play) {
    // Where a platform's loop outlives this call (play never returns in a browser) the guard stays set.
    activeGuard = {&prefs, dataFolder};
    std::string message;
    try {
        const int status = play();
        activeGuard = {};
        return status;
    } catch (...) {
        // Out of memory, saving and reporting need what was held back.
        ReleaseReserve();
        message = CurrentFailure();
    }
    activeGuard = {};
    EndGuardedRun(prefs, dataFolder, message);
    return CrashExit;
}

std::optional<std::string> RunGuardedFrame(const std::function<void()>& frame) {
    std::string message;
    try {
        frame();
        return std::nullopt;
    } catch (...) {
        ReleaseReserve();
        message = CurrentFailure();
    }
    if (!activeGuard.prefs)
        return "prairie stopped: " + message;
    return EndGuardedRun(*activeGuard.prefs, activeGuard.dataFolder, message);
}

} // namespace Engine
