#include "engine/app/CrashGuard.h"

#include "engine/prefs/PrefsStore.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <fstream>
#include <system_error>

namespace Engine {

namespace {

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// The frames of the code that caught the failure, innermost first.
std::string Backtrace() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "  " + std::string(names ? names[i] : "?") + "\n";
    std::free(names);
    return text;
}

} // namespace

std::filesystem::path WriteCrashReport(const std::filesystem::path& dataFolder, const std::string& message) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    const std::string stem = (dataFolder / ("crash-" + UtcTimestamp())).string();
    std::filesystem::path file = stem + ".txt";
    for (int attempt = 1; std::filesystem::exists(std::filesystem::symlink_status(file, error)); ++attempt)
        file = stem + "-" + std::to_string(attempt) + ".txt";
    std::ofstream out(file);
    out << "prairie stopped: " << message << "\n\nbacktrace:\n" << Backtrace();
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
