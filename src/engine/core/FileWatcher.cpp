#include "engine/core/FileWatcher.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <map>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace Engine {

namespace {

// The files by the spelling the notifications use: absolute, with "." and ".." resolved.
std::set<std::filesystem::path> Normalised(const std::vector<std::filesystem::path>& files) {
    std::set<std::filesystem::path> normal;
    std::error_code error;
    for (const std::filesystem::path& file : files)
        normal.insert(std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error));
    return normal;
}

} // namespace

#ifdef __linux__

// Watches the folders that hold the files, since an editor that saves by renaming a new file over the
// old one leaves a watch on the file itself behind on the old file.
struct FileWatcher::Detail {
    int fd = -1;
    std::set<std::filesystem::path> files;
    std::map<int, std::filesystem::path> folders;

    // Reads every waiting notification; true when one concerns a watched file.
    bool Drain() {
        bool changed = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = read(fd, buffer, sizeof buffer);
            if (length <= 0)
                return changed;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const auto folder = folders.find(event->wd);
                if (folder != folders.end() && event->len > 0 && files.count(folder->second / event->name))
                    changed = true;
            }
        }
    }
};

FileWatcher::FileWatcher(const std::vector<std::filesystem::path>& files)
    : _detail(std::make_unique<Detail>()) {
    _detail->files = Normalised(files);
    _detail->fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (_detail->fd < 0)
        return;
    std::set<std::filesystem::path> folders;
    for (const std::filesystem::path& file : _detail->files)
        folders.insert(file.parent_path());
    for (const std::filesystem::path& folder : folders) {
        const int wd = inotify_add_watch(_detail->fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
        if (wd >= 0)
            _detail->folders[wd] = folder;
    }
}

FileWatcher::~FileWatcher() {
    if (_detail->fd >= 0)
        close(_detail->fd);
}

bool FileWatcher::Changed() {
    return _detail->fd >= 0 && _detail->Drain();
}

bool FileWatcher::WaitForChange(std::chrono::milliseconds timeout) {
    if (_detail->fd < 0) {
        std::this_thread::sleep_for(timeout);
        return false;
    }
    pollfd waiting{_detail->fd, POLLIN, 0};
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (poll(&waiting, 1, static_cast<int>(std::max<int64_t>(left.count(), 0))) <= 0)
            return false;
        // Saves of other files in the same folders wake the wait too.
        if (_detail->Drain())
            return true;
    }
}

#else

// Compares modification times and sizes, at most every PollInterval.
struct FileWatcher::Detail {
    static constexpr std::chrono::milliseconds PollInterval{250};

    struct Seen {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Seen&) const = default;
    };

    std::set<std::filesystem::path> files;
    std::vector<Seen> seen;
    std::chrono::steady_clock::time_point lastLook;

    std::vector<Seen> Look() const {
        std::vector<Seen> now;
        std::error_code error;
        for (const std::filesystem::path& file : files)
            now.push_back(
                {std::filesystem::last_write_time(file, error), std::filesystem::file_size(file, error)});
        return now;
    }
};

FileWatcher::FileWatcher(const std::vector<std::filesystem::path>& files)
    : _detail(std::make_unique<Detail>()) {
    _detail->files = Normalised(files);
    _detail->seen = _detail->Look();
    _detail->lastLook = std::chrono::steady_clock::now();
}

FileWatcher::~FileWatcher() = default;

bool FileWatcher::Changed() {
    const auto now = std::chrono::steady_clock::now();
    if (now - _detail->lastLook < Detail::PollInterval)
        return false;
    _detail->lastLook = now;
    std::vector<Detail::Seen> seen = _detail->Look();
    if (seen == _detail->seen)
        return false;
    _detail->seen = std::move(seen);
    return true;
}

bool FileWatcher::WaitForChange(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(Detail::PollInterval);
        if (Changed())
            return true;
    }
    return false;
}

#endif

} // namespace Engine
