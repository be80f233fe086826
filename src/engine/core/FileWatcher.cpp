/*
 * Detects saves of a fixed set of files in one of two ways, chosen on each call by whether the
 * platform's save notices are available. With notices, the folders of the files are watched and
 * the saved paths are filtered against the set. Without them, a snapshot of times and sizes is
 * compared with the previous one. Both ways consume what they report, so one save is not reported
 * twice.
 */
#include "engine/core/FileWatcher.h"

#include "engine/platform/Platform.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <thread>

namespace Engine {

namespace {

// The files by the spelling the notices use: absolute, with "." and ".." resolved.
std::set<std::filesystem::path> Normalised(const std::vector<std::filesystem::path>& files) {
    std::set<std::filesystem::path> normal;
    std::error_code error;
    for (const std::filesystem::path& file : files)
        normal.insert(std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error));
    return normal;
}

// Notices are asked for by folder; the set keeps a folder shared by several files from being
// listed twice.
std::set<std::filesystem::path> Folders(const std::set<std::filesystem::path>& files) {
    std::set<std::filesystem::path> folders;
    for (const std::filesystem::path& file : files)
        folders.insert(file.parent_path());
    return folders;
}

} // namespace

// The system's save notices where it gives them; else the files' modification times and sizes, looked
// at most every PollInterval.
struct FileWatcher::Detail {
    static constexpr std::chrono::milliseconds PollInterval{250};

    // The size is compared along with the time, so a save that leaves the timestamp unchanged
    // still shows when the length differs.
    struct Seen {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Seen&) const = default;
    };

    // Members are initialised in this order, and both `notices` and `seen` are built from `files`,
    // so `files` has to stay first.
    std::set<std::filesystem::path> files;
    Platform::SaveNotices notices;
    std::vector<Seen> seen;
    std::chrono::steady_clock::time_point lastLook;

    explicit Detail(std::set<std::filesystem::path> watched)
        : files(std::move(watched)), notices(Folders(files)), seen(Look()),
          lastLook(std::chrono::steady_clock::now()) {}

    std::vector<Seen> Look() const {
        std::vector<Seen> now;
        // The error is ignored on purpose: a missing file yields fixed failure values instead of
        // an exception, so it compares equal while it stays missing and differs once it appears or
        // goes away.
        std::error_code error;
        for (const std::filesystem::path& file : files)
            now.push_back(
                {std::filesystem::last_write_time(file, error), std::filesystem::file_size(file, error)});
        return now;
    }

    // Saves of other files in the same folders are noticed too; only the watched ones count.
    bool AnyWatched(const std::vector<std::filesystem::path>& saved) const {
        return std::any_of(saved.begin(), saved.end(),
                           [&](const std::filesystem::path& file) { return files.count(file) > 0; });
    }

    // A call within PollInterval of the last look returns false without touching the disk; the
    // change is not lost, because `seen` is left as it was and a later look finds it.
    bool LookedChanged() {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastLook < PollInterval)
            return false;
        lastLook = now;
        std::vector<Seen> looked = Look();
        if (looked == seen)
            return false;
        seen = std::move(looked);
        return true;
    }
};

FileWatcher::FileWatcher(const std::vector<std::filesystem::path>& files)
    : _detail(std::make_unique<Detail>(Normalised(files))) {}

FileWatcher::~FileWatcher() = default;

bool FileWatcher::Changed() {
    if (_detail->notices.Available())
        return _detail->AnyWatched(_detail->notices.Take());
    return _detail->LookedChanged();
}

bool FileWatcher::WaitForChange(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    if (_detail->notices.Available()) {
        // Loops because a save of an unwatched file in the same folder also ends Take; the time
        // left is worked out again each round, so such saves do not extend the timeout.
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            const std::vector<std::filesystem::path> saved = _detail->notices.Take(left);
            if (saved.empty())
                return false;
            if (_detail->AnyWatched(saved))
                return true;
        }
    }
    // Sleeping a full interval first means the look that follows is due. The wait can therefore
    // overrun `timeout` by up to about one interval.
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(Detail::PollInterval);
        if (_detail->LookedChanged())
            return true;
    }
    return false;
}

} // namespace Engine
