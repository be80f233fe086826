/*
 * Runs the game inside a catch-all and turns an escaping exception into saved progress, a text
 * report and a fixed exit status. The handlers in RunGuarded just note the message; saving,
 * reporting and printing come after them, so both kinds of exception share one path.
 */
#include "engine/app/CrashGuard.h"

#include "engine/core/StampedPath.h"
#include "engine/prefs/PrefsStore.h"

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <fstream>
#include <system_error>

namespace Engine {

namespace {

// The frames of the code that caught the failure, innermost first.
std::string Backtrace() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    std::string text;
    // backtrace_symbols gives null when it cannot allocate; the frames are then listed as "?".
    for (int i = 0; i < count; ++i)
        text += "  " + std::string(names ? names[i] : "?") + "\n";
    // The names share one block with the array, so a single free releases them.
    std::free(names);
    return text;
}

} // namespace

std::filesystem::path WriteCrashReport(const std::filesystem::path& dataFolder, const std::string& message) {
    std::error_code error;
    // The error-code overload does not throw on failure; a missing folder shows up as a stream
    // that did not open.
    std::filesystem::create_directories(dataFolder, error);
    const std::filesystem::path file = StampedFreePath((dataFolder / "crash-").string(), ".txt");
    std::ofstream out(file);
    out << "prairie stopped: " << message << "\n\nbacktrace:\n" << Backtrace();
    // Closing flushes the text, so a late write failure is known before the stream is tested.
    out.close();
    return out ? file : std::filesystem::path();
}

int RunGuarded(PrefsStore& prefs, const std::filesystem::path& dataFolder, const std::function<int()>& play) {
    std::string message;
    try {
        return play();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "an exception that is not a std::exception";
    }
    // Progress is saved first, so it does not depend on the report.
    const bool saved = prefs.Save();
    const std::filesystem::path report = WriteCrashReport(dataFolder, message);
    std::fprintf(stderr, "prairie: stopped by an error: %s\n", message.c_str());
    std::fprintf(stderr, "prairie: progress %s\n", saved ? "was saved" : "could not be saved");
    if (report.empty())
        std::fprintf(stderr, "prairie: no crash report could be written in '%s'\n", dataFolder.c_str());
    else
        std::fprintf(stderr, "prairie: crash report written to '%s'\n", report.c_str());
    return CrashExit;
}

} // namespace Engine
