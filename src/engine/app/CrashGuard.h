#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

class PrefsStore;

// The exit status of a run that something thrown ended.
constexpr int CrashExit = 70;

// Runs `play` and returns its exit status. Anything thrown out of it ends the run in order instead of
// the process: progress is saved, the message and a backtrace go to crash-<time>.txt in `dataFolder`,
// standard error says where, and the status is CrashExit.
int RunGuarded(PrefsStore& prefs, const std::filesystem::path& dataFolder, const std::function<int()>& play);

// Writes the report and returns its path, or an empty path when it could not be written.
std::filesystem::path WriteCrashReport(const std::filesystem::path& dataFolder, const std::string& message);

} // namespace Engine
