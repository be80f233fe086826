/*
 * Wraps POSIX calls for files, locks, clocks, child processes and save notices, and reports
 * failures through return values or stored text instead of throwing its own exceptions. A save
 * goes through ReplaceFile: a temporary file is written and synced, renamed over the target, and
 * PersistFolder then secures the folder. A caller that reads, changes and replaces a file takes a
 * FolderLock first, and RemoveLeftoverTemporaries relies on that lock too, because it recognises
 * temporaries by name alone. SaveNotices holds one inotify descriptor on Linux and is an empty
 * stand-by elsewhere. Where cleanup follows a failed call, errno is copied first, since close and
 * unlink may overwrite it.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#ifdef __linux__
#include <sys/inotify.h>
#endif

extern char** environ;

namespace Engine::Platform {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) {
    // Appended rather than added to a literal, which the optimiser misreads as an overlapping copy.
    return std::string("'").append(path.string()).append("'");
}

namespace {

// Takes the error number as an argument, so callers can pass one saved before their cleanup calls.
std::string SystemError(const std::string& what, int error) {
    return what + ": " + std::system_category().message(error);
}

// A failed read carries no text, even when part of the file had already been read; `size` stays 0
// unless the file's size was known.
FileRead Failure(int error, std::uintmax_t size = 0) {
    FileRead read;
    read.error = error;
    read.size = size;
    return read;
}

// Shared by ReplaceFile, which adds the process id and count, and RemoveLeftoverTemporaries, which
// matches on it; changing it in one place only would leave temporaries unrecognised.
std::string TemporaryPrefix(const fs::path& file) {
    return file.string() + ".tmp-";
}

// One write may take only part of the text, so the loop resumes at `written`: if 4096 of 10000
// bytes go through, the next call offers the remaining 5904. Empty text succeeds without a write.
bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<size_t>(count);
    }
    return true;
}

} // namespace

FileRead ReadRegularFile(const fs::path& file, std::size_t maxBytes) {
    // Non-blocking, so that opening a pipe with no writer returns at once; the kind is checked next.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Failure(errno);
    struct stat status {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced in between.
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return Failure(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Failure(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    // A file of exactly `maxBytes` is accepted. Checking here also bounds the reservation below by
    // the limit.
    if (size > maxBytes) {
        ::close(fd);
        return Failure(EFBIG, size);
    }

    FileRead read;
    read.size = size;
    read.text.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // Only the end of the file ends the loop, not the size seen at opening, so `text` may be
        // shorter or longer than `size` when the file changes meanwhile.
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Failure(error, size);
        }
        // A file that grows while it is read is still held to the limit.
        if (read.text.size() + static_cast<std::size_t>(count) > maxBytes) {
            ::close(fd);
            return Failure(EFBIG, size);
        }
        read.text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return read;
}

std::string ReplaceFile(const fs::path& file, const std::string& text) {
    // A bare name such as "a.txt" has no parent path, and the folder to create and sync is then
    // the current one.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError)
        return "cannot create the folder " + Quoted(folder) + ": " + folderError.message();

    // Unique to this process and this call: a second writer's truncation can never empty this one's file.
    static std::atomic<unsigned> saves{0};
    const fs::path temporary =
        TemporaryPrefix(file) + std::to_string(::getpid()) + "-" + std::to_string(saves.fetch_add(1));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return SystemError("cannot create " + Quoted(temporary), errno);
    // The text must reach the disk before the rename; otherwise a power loss could leave the new
    // name on incomplete contents.
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return SystemError("cannot write " + Quoted(temporary), error);
    }
    // Some file systems report a delayed write error only at close, so the old file is kept unless
    // this succeeds too.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return SystemError("cannot write " + Quoted(temporary), error);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return SystemError("cannot replace the file", error);
    }

    // The new file is already in place here, so a failure from this step means only that it may
    // not outlast a power loss, not that the old file remains.
    return PersistFolder(folder);
}

void RemoveLeftoverTemporaries(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // For "saves/a.txt" this is "a.txt.tmp-", which matches "a.txt.tmp-4120-0" but not
    // "b.txt.tmp-4120-0".
    const std::string prefix = fs::path(TemporaryPrefix(file)).filename().string();
    // Before unique names every writer used this one.
    const std::string oldName = file.filename().string() + ".tmp";
    std::error_code error;
    // A file that cannot be removed does not end the sweep: increment() resets `error` before the
    // condition looks at it. A missing folder leaves nothing to do.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.starts_with(prefix) || name == oldName)
            fs::remove(entry->path(), error);
    }
}

// Never throws for a lock it cannot get: each failing path fills `_failure`, which is what Held()
// tests, so callers must check it before writing.
FolderLock::FolderLock(const fs::path& folder, std::chrono::milliseconds wait) {
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError) {
        _failure = "cannot create the folder " + Quoted(folder) + ": " + folderError.message();
        return;
    }
    // The folder itself is locked: it is never replaced, unlike the files in it, and needs no lock file.
    _handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_handle < 0) {
        _failure = SystemError("cannot open the folder " + Quoted(folder) + " to lock it", errno);
        return;
    }
    const auto giveUp = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // flock belongs to this opening of the folder, so a second FolderLock on it within the
        // same process has to wait as well.
        if (::flock(_handle, LOCK_EX | LOCK_NB) == 0)
            return;
        const int error = errno;
        if (error == EINTR)
            continue;
        // The deadline is looked at only after an attempt, so a wait of 0 still tries once. Errors
        // other than a held lock end the wait at once.
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
            _failure = error == EWOULDBLOCK ? "another process holds the lock on " + Quoted(folder)
                                            : SystemError("cannot lock the folder " + Quoted(folder), error);
            ::close(_handle);
            // Keeps the destructor from closing a descriptor number that may since have been given
            // to another file.
            _handle = -1;
            return;
        }
        ::usleep(1000);
    }
}

// Closing the descriptor is what releases the lock.
FolderLock::~FolderLock() {
    if (_handle >= 0)
        ::close(_handle);
}

// The _r form fills the caller's own struct, where gmtime would share one buffer between threads.
std::tm UtcTime(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    return utc;
}

std::tm LocalTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

std::int64_t ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Widened before multiplying, so the seconds cannot overflow a 32-bit type: 2 s and 5 ns give
    // 2000000005.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::optional<fs::path> UserDataHome() {
    // Relative values are ignored, as the XDG base directory rules ask.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME.
    if (dataHome != nullptr && fs::path(dataHome).is_absolute())
        return fs::path(dataHome);
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share";
    return std::nullopt;
}

fs::path ExecutableFile(const fs::path& fallback) {
    std::error_code error;
    // Linux keeps a link to the running program here; resolving it does not depend on the current
    // folder or on how the program was started.
    const fs::path own = fs::canonical("/proc/self/exe", error);
    return error ? fs::absolute(fallback, error) : own;
}

int ProcessId() {
    return static_cast<int>(::getpid());
}

bool ErrorOutputIsTerminal() {
    return ::isatty(STDERR_FILENO) != 0;
}

// The first word is used as a path and is not looked up in PATH. No shell is involved, so spaces
// and quotes in the words reach the child unchanged.
int RunProcess(const std::vector<std::string>& command, const fs::path& errors) {
    if (command.empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    // argv must end in a null pointer; the others borrow from `command`, which outlives the spawn.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    // A signal may interrupt the wait, which is then resumed so that the child is still collected.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal has no exit status and yields -1, just like one that never
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#ifdef __linux__

// The folders are watched rather than the files, since an editor that saves by renaming a new file over
// the old one leaves a watch on the file itself behind on the old file.
struct SaveNotices::Detail {
    int fd = -1;
    std::map<int, fs::path> folders;

    // Every waiting notice, as the file it names.
    std::vector<fs::path> Drain() const {
        std::vector<fs::path> saved;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            // The descriptor is non-blocking, so an empty queue makes read fail and ends the loop;
            // a blocking one would hang here.
            const ssize_t length = ::read(fd, buffer, sizeof buffer);
            if (length <= 0)
                return saved;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Records vary in length, as `len` counts the name and its padding: a 16-byte
                // header with `len` 16 moves `at` from 0 to 32.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const auto folder = folders.find(event->wd);
                // Skips notices without a name and those of no known watch, such as the queue
                // overflow notice, whose `wd` is -1.
                if (folder != folders.end() && event->len > 0)
                    saved.push_back(folder->second / event->name);
            }
        }
    }
};

SaveNotices::SaveNotices(const std::set<fs::path>& folders) : _detail(std::make_unique<Detail>()) {
    _detail->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_detail->fd < 0)
        return;
    for (const fs::path& folder : folders) {
        const int wd = inotify_add_watch(_detail->fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        // A folder that cannot be watched is left out silently, and Available() stays true for the
        // rest. Two paths to one folder share a watch number, so the later path is the one
        // reported.
        if (wd >= 0)
            _detail->folders[wd] = folder;
    }
}

SaveNotices::~SaveNotices() {
    if (_detail->fd >= 0)
        ::close(_detail->fd);
}

bool SaveNotices::Available() const {
    return _detail->fd >= 0;
}

// Drains before waiting, so notices already queued return at once. A file saved twice may appear
// twice.
std::vector<fs::path> SaveNotices::Take(std::chrono::milliseconds wait) {
    if (_detail->fd < 0)
        return {};
    std::vector<fs::path> saved = _detail->Drain();
    if (!saved.empty() || wait.count() <= 0)
        return saved;
    pollfd waiting{_detail->fd, POLLIN, 0};
    // poll takes an int, so a wait of 3000000000 ms is cut to 2147483647. A signal can end the
    // wait early, with an empty result.
    if (::poll(&waiting, 1, static_cast<int>(std::min<int64_t>(wait.count(), INT32_MAX))) <= 0)
        return {};
    return _detail->Drain();
}

#else

// Still a complete type, which make_unique and the destructor of `_detail` need.
struct SaveNotices::Detail {};

SaveNotices::SaveNotices(const std::set<fs::path>&) : _detail(std::make_unique<Detail>()) {}

SaveNotices::~SaveNotices() = default;

bool SaveNotices::Available() const {
    return false;
}

std::vector<fs::path> SaveNotices::Take(std::chrono::milliseconds) {
    return {};
}

#endif

} // namespace Engine::Platform
