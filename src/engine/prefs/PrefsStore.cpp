#include "engine/prefs/PrefsStore.h"

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"
#include "engine/core/StampedPath.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace Engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string SystemError(const std::string& what, int error) {
    return what + ": " + std::system_category().message(error);
}

// Fills `values` from the file's text; returns why the text is damaged, or nothing when it is sound.
std::string ParseValues(const std::string& text, std::map<std::string, int>& values) {
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded())
        return "not valid JSON";
    if (!document.is_object())
        return "not a JSON object";
    for (const auto& [key, value] : document.items()) {
        const std::string name = Json(key).dump();
        if (!value.is_number_integer())
            return "the value of " + name + " is not an integer";
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                 : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                       value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!inRange)
            return "the value of " + name + " does not fit in 32 bits";
        values[key] = value.get<int>();
    }
    return "";
}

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

// Replaces `file` with `text` so that a crash at any point leaves either the old or the new file: the text
// goes to a temporary file in the same folder, reaches the disk, and is then renamed over the old file.
// Returns why it failed, or nothing on success.
std::string ReplaceFile(const fs::path& file, const std::string& text) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code folderError;
    fs::create_directories(folder, folderError);
    if (folderError)
        return "cannot create the folder " + Quoted(folder) + ": " + folderError.message();

    const fs::path temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return SystemError("cannot create " + Quoted(temporary), errno);
    if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return SystemError("cannot write " + Quoted(temporary), error);
    }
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

    // The rename itself only lasts a power loss once the folder is on the disk too. Some file systems
    // cannot sync a folder (EINVAL); there the rename is as durable as it gets.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return SystemError("cannot open the folder " + Quoted(folder) + " to sync it", errno);
    const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(folderFd);
    if (!synced)
        return SystemError("cannot sync the folder " + Quoted(folder), syncError);
    return "";
}

// The file only takes UTF-8 text as keys.
bool IsUtf8(const std::string& key) {
    try {
        (void)Json(key).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

} // namespace

PrefsStore::PrefsStore(fs::path file) : _file(std::move(file)) {
    Load();
}

fs::path PrefsStore::DefaultFile() {
    // Relative values are ignored, as the XDG base directory rules ask.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "prairie" / "prefs.json";
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute())
        return fs::path(home) / ".local" / "share" / "prairie" / "prefs.json";
    return fs::path(".") / "prairie-prefs.json";
}

void PrefsStore::Load() {
    const FileContents contents = ReadWholeFile(_file);
    // No file yet is the first start, not a fault.
    if (contents.error == ENOENT || contents.error == ENOTDIR)
        return;
    // Something there that cannot be read (no permission, a folder) is not ours to move or replace:
    // progress is kept in memory only, and the path is left alone for the whole run.
    if (!contents.Ok()) {
        _unreadable = true;
        Log::Warn("prefs file " + contents.reason +
                  "; progress is kept in memory only and will not be saved " + "this run");
        return;
    }

    const std::string damage = ParseValues(contents.text, _values);
    if (damage.empty())
        return;

    // Keep the damaged file for a person to look at, and out of the way of the next save.
    _values.clear();
    // A free name next to the file, never that of an earlier copy.
    const fs::path aside = StampedFreePath(_file.string() + ".damaged-");
    std::error_code moveError;
    fs::rename(_file, aside, moveError);
    const std::string kept =
        moveError ? "could not move it aside (" + moveError.message() + ")" : "moved it to " + Quoted(aside);
    Log::Warn("prefs file " + Quoted(_file) + " is damaged (" + damage + "); " + kept +
              " and started from defaults");
}

bool PrefsStore::HasKey(const std::string& key) const {
    return _values.contains(key);
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        if (found->second != value) {
            found->second = value;
            _dirty = true;
        }
        return;
    }
    if (!IsUtf8(key)) {
        Log::Warn("prefs key " + Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) +
                  " is not UTF-8 text; not stored");
        return;
    }
    _values.emplace(key, value);
    _dirty = true;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) > 0)
        _dirty = true;
}

void PrefsStore::DeleteAll() {
    if (_values.empty())
        return;
    _values.clear();
    _dirty = true;
}

bool PrefsStore::Dirty() const {
    return _dirty;
}

bool PrefsStore::Save() {
    if (!_dirty)
        return true;
    if (_unreadable)
        return false;
    const std::string failure = ReplaceFile(_file, Json(_values).dump(2) + "\n");
    if (!failure.empty()) {
        // The engine retries every frame while dirty; one line per distinct reason keeps the log readable.
        if (failure != _reportedSaveFailure)
            Log::Warn("cannot save prefs to " + Quoted(_file) + " (" + failure + "); will retry");
        _reportedSaveFailure = failure;
        return false;
    }
    if (!_reportedSaveFailure.empty())
        Log::Info("saved prefs to " + Quoted(_file) + " again");
    _reportedSaveFailure.clear();
    _dirty = false;
    return true;
}

const fs::path& PrefsStore::File() const {
    return _file;
}

} // namespace Engine
