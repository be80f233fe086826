#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine {

class PrefsStore;

// The exit status of a run that something thrown ended.
constexpr int CrashExit = 70;

// From here on the process ends in order on what would otherwise end it at once: a failure thrown where
// nothing can catch it (out of a destructor while unwinding, out of a thread) writes the crash report into
// `dataFolder` and exits with CrashExit instead of aborting. Some memory is held back from now on, so that
// the report can still be written when memory has run out. Calling it again moves the folder.
void InstallCrashHandler(const std::filesystem::path& dataFolder);

// Ends the process after a failure nothing handled: writes the report into the folder given to
// InstallCrashHandler (the working folder if none was), says on standard error what happened and where
// the report is, and exits with CrashExit. Saves nothing.
[[noreturn]] void ExitWithCrashReport(const std::string& message);

// What the exception being handled says ("out of memory" for a failed allocation).
std::string CurrentFailure();

// Runs `play` and returns its exit status. Anything thrown out of it ends the run in order instead of
// the process: progress is saved, the message and a backtrace go to crash-<time>.txt in `dataFolder`,
// standard error says where, and the status is CrashExit.
int RunGuarded(PrefsStore& prefs, const std::filesystem::path& dataFolder, const std::function<int()>& play);

// One frame of a loop that the platform runs outside RunGuarded's call (a browser's animation frames),
// guarded as RunGuarded guards its play: when `frame` throws, progress is saved and the report written
// as there, and the text to show the player is returned; nothing when the frame ran.
std::optional<std::string> RunGuardedFrame(const std::function<void()>& frame);

// Writes the report and returns its path; an empty path, with why in `failure`, when it could not be
// written.
std::filesystem::path WriteCrashReport(const std::filesystem::path& dataFolder, const std::string& message,
                                       std::string& failure);

} // namespace Engine
