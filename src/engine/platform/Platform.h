#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The operating system's calls the engine and its tools make outside the window layer (reading and
// replacing files, clocks, the user's data folder, file-save notices, child processes), all in one
// place. Platform.cpp is POSIX, with Linux's file-change notices where they exist, and serves a browser
// too (Emscripten's file system); what a desktop and a browser do differently sits in Host.cpp and
// HostWeb.cpp.
namespace Engine::Platform {

// The path in single quotes, as messages name files.
std::string Quoted(const std::filesystem::path& path);

// A whole file as read. `error` is 0 when read, else the system's error number: ENOENT when nothing is
// at the path, EISDIR for a folder, EINVAL for anything else that is not a regular file, EFBIG past the
// size limit.
struct FileRead {
    std::string text;
    int error = 0;
    // The file's size when it was opened; at most the limit when it grew past it while being read.
    std::uintmax_t size = 0;
};

// Opens only a regular file, without blocking (a pipe with no writer returns at once), and refuses one
// larger than `maxBytes` before reading it into memory.
FileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// Replaces `file` with `text` so that a crash or power loss at any point leaves either the old or the
// new file, and a reader at any moment finds one of them whole: the text goes to a temporary file of
// this call's own in the same folder (`file` + ".tmp-" + process id + "-" + a count, so two writers never
// share one), reaches the disk, and is then renamed over the old file. Returns why it failed, or "" on
// success.
std::string ReplaceFile(const std::filesystem::path& file, const std::string& text);

// Makes the files last renamed in `folder` outlast a power loss or a closed page: on a desktop the
// folder reaches the disk; in a browser the folder's copy in IndexedDB is brought up to date, in one
// transaction, so that a page closed meanwhile leaves the old or the new files. ReplaceFile ends with
// it. Returns why it failed, or "".
std::string PersistFolder(const std::filesystem::path& folder);

// The frames of the calling code, innermost first, one a line; what the system can say of them.
std::string Backtrace();

// Whether the game offers to quit: a desktop program does, a page or a phone app is left by the
// system's own means.
bool CanQuitApp();

// Removes the temporary files of ReplaceFile(file) that writers killed mid-save left behind. Only sound
// while no other writer of `file` can be at work, that is under the FolderLock its writers take.
void RemoveLeftoverTemporaries(const std::filesystem::path& file);

// The advisory lock that writers of the files in one folder take around reading a file, changing it and
// replacing it, so that two processes do not interleave. Readers need none: a replaced file is whole. It
// is released when the object goes, and by the system when the process ends however it ends. A system
// without such locks (one process a user) holds it at once and locks nothing.
class FolderLock {
public:
    // Makes the folder when missing; waits at most `wait` while another process holds the lock.
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return _failure.empty(); }
    // Why it is not held; empty when it is.
    const std::string& Failure() const { return _failure; }

private:
    int _handle = -1;
    std::string _failure;
};

std::tm UtcTime(std::time_t time);
std::tm LocalTime(std::time_t time);
// CPU time used by the calling thread so far.
std::int64_t ThreadCpuNanoseconds();

// The folder for the user's data: $XDG_DATA_HOME, else $HOME/.local/share; nothing when neither is set
// to an absolute path.
std::optional<std::filesystem::path> UserDataHome();

// The running executable's own file, or `fallback` made absolute when the system does not say.
std::filesystem::path ExecutableFile(const std::filesystem::path& fallback);
int ProcessId();
// Whether the error output goes to a terminal (where a line may be rewritten in place).
bool ErrorOutputIsTerminal();

// Runs `command` (the program's path, then its arguments) with its output thrown away and its error
// output written to `errors`; waits for it and returns its exit status, or -1 when it did not run or
// did not exit normally.
int RunProcess(const std::vector<std::string>& command, const std::filesystem::path& errors);

// The system's notices of files saved in a set of folders: written and closed, or renamed into place as
// editors save. Not every system gives them; where none do, Available() is false and the caller looks
// at the files itself.
class SaveNotices {
public:
    explicit SaveNotices(const std::set<std::filesystem::path>& folders);
    ~SaveNotices();
    SaveNotices(const SaveNotices&) = delete;
    SaveNotices& operator=(const SaveNotices&) = delete;

    bool Available() const;
    // The files (folder / name) saved since the last call. When none is waiting, waits up to `wait`
    // for the first notice; empty when the wait ends without one.
    std::vector<std::filesystem::path> Take(std::chrono::milliseconds wait = std::chrono::milliseconds{0});

private:
    struct Detail;
    std::unique_ptr<Detail> _detail;
};

} // namespace Engine::Platform
