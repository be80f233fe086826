#include "engine/prefs/PrefsStore.h"

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"
#include "engine/core/StampedPath.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// A save waits this long for another process's save to finish; past it the save fails and is retried.
constexpr std::chrono::milliseconds LockWait{2000};

// How a dropped value is named in a warning: its key and what is there, cut short.
std::string Described(const std::string& key, const Json& value) {
    std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (shown.size() > 40)
        shown = shown.substr(0, 37) + "...";
    return Json(key).dump() + " (" + shown + ")";
}

// Fills `values` from the file's text value by value: one that is not a 32-bit integer is left out and
// its key goes to `dropped`, with why. Returns why the whole text is damaged, or "" when it is an object.
std::string ParseValues(const std::string& text, std::map<std::string, int>& values,
                        std::vector<std::pair<std::string, std::string>>& dropped) {
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded())
        return "not valid JSON";
    if (!document.is_object())
        return "not a JSON object";
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) {
            dropped.emplace_back(key, Described(key, value) + " is not an integer");
            continue;
        }
        const bool inRange = value.is_number_unsigned()
                                 ? value.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                 : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                       value.get<int64_t>() <= std::numeric_limits<int>::max();
        if (!inRange) {
            dropped.emplace_back(key, Described(key, value) + " does not fit in 32 bits");
            continue;
        }
        values[key] = value.get<int>();
    }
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

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

} // namespace

PrefsStore::PrefsStore(fs::path file) : _file(std::move(file)) {
    Load();
}

fs::path PrefsStore::DefaultFile() {
    if (const std::optional<fs::path> dataHome = Platform::UserDataHome())
        return *dataHome / "prairie" / "prefs.json";
    return fs::path(".") / "prairie-prefs.json";
}

bool PrefsStore::ReadFile(std::map<std::string, int>& values,
                          std::vector<std::pair<std::string, std::string>>& dropped, std::string& failure) {
    const FileContents contents = ReadWholeFile(_file);
    // No file yet is the first start, not a fault.
    if (contents.error == ENOENT || contents.error == ENOTDIR)
        return true;
    if (!contents.Ok()) {
        failure = contents.reason;
        return false;
    }

    const std::string damage = ParseValues(contents.text, values, dropped);
    if (damage.empty())
        return true;

    // Keep the damaged file for a person to look at, and out of the way of the next save.
    values.clear();
    // A free name next to the file, never that of an earlier copy.
    const fs::path aside = StampedFreePath(_file.string() + ".damaged-");
    std::error_code moveError;
    fs::rename(_file, aside, moveError);
    const std::string kept = moveError ? "could not move it aside (" + moveError.message() + ")"
                                       : "moved it to " + Platform::Quoted(aside);
    Log::Warn("prefs file " + Platform::Quoted(_file) + " is damaged (" + damage + "); " + kept +
              " and started from defaults");
    return true;
}

void PrefsStore::Load() {
    std::vector<std::pair<std::string, std::string>> dropped;
    std::string failure;
    // Something there that cannot be read (no permission, a folder) is not ours to move or replace:
    // progress is kept in memory only, and the path is left alone for the whole run.
    if (!ReadFile(_values, dropped, failure)) {
        _unreadable = true;
        Log::Warn("prefs file " + failure + "; progress is kept in memory only and will not be saved " +
                  "this run");
        return;
    }
    // One bad setting costs that setting alone, never the progress beside it; the next save takes it
    // out of the file.
    for (const auto& [key, why] : dropped) {
        Log::Warn("prefs file " + Platform::Quoted(_file) + ": the value of " + why +
                  "; reset to its default");
        _changes[key] = std::nullopt;
    }
}

bool PrefsStore::HasKey(const std::string& key) const {
    return _values.contains(key);
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = _values.find(key);
    return found == _values.end() ? defaultValue : found->second;
}

int PrefsStore::GetIntInRange(const std::string& key, int defaultValue, int lowest, int highest) {
    const auto found = _values.find(key);
    if (found == _values.end())
        return defaultValue;
    if (found->second >= lowest && found->second <= highest)
        return found->second;
    Log::Warn("prefs file " + Platform::Quoted(_file) + ": the value of " + Json(key).dump() + " (" +
              std::to_string(found->second) + ") is outside " + std::to_string(lowest) + " to " +
              std::to_string(highest) + "; reset to its default");
    DeleteKey(key);
    return defaultValue;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        if (found->second != value) {
            found->second = value;
            _changes[key] = value;
        }
        return;
    }
    if (!IsUtf8(key)) {
        Log::Warn("prefs key " + Json(key).dump(-1, ' ', false, Json::error_handler_t::replace) +
                  " is not UTF-8 text; not stored");
        return;
    }
    _values.emplace(key, value);
    _changes[key] = value;
}

void PrefsStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) > 0)
        _changes[key] = std::nullopt;
}

void PrefsStore::DeleteAll() {
    if (_values.empty())
        return;
    _values.clear();
    _changes.clear();
    _cleared = true;
}

bool PrefsStore::Dirty() const {
    return _cleared || !_changes.empty();
}

std::string PrefsStore::WriteMerged() {
    const Platform::FolderLock lock(FolderOf(_file), LockWait);
    if (!lock.Held())
        return lock.Failure();
    // What is on disk now, with another process's saves since this store last read it.
    std::map<std::string, int> merged;
    // Values no int holds are left out of the file again, as they were at load.
    std::vector<std::pair<std::string, std::string>> dropped;
    std::string failure;
    if (!_cleared && !ReadFile(merged, dropped, failure))
        return failure;
    for (const auto& [key, value] : _changes) {
        if (value)
            merged[key] = *value;
        else
            merged.erase(key);
    }
    // Under the lock no other writer is at work, so any temporary file there is a killed writer's.
    Platform::RemoveLeftoverTemporaries(_file);
    failure = Platform::ReplaceFile(_file, Json(merged).dump(2) + "\n");
    if (!failure.empty())
        return failure;
    _values = std::move(merged);
    _changes.clear();
    _cleared = false;
    return "";
}

bool PrefsStore::Save() {
    if (!Dirty())
        return true;
    if (_unreadable)
        return false;
    const std::string failure = WriteMerged();
    if (!failure.empty()) {
        // The engine retries every frame while dirty; one line per distinct reason keeps the log readable.
        if (failure != _reportedSaveFailure)
            Log::Warn("cannot save prefs to " + Platform::Quoted(_file) + " (" + failure + "); will retry");
        _reportedSaveFailure = failure;
        return false;
    }
    if (!_reportedSaveFailure.empty())
        Log::Info("saved prefs to " + Platform::Quoted(_file) + " again");
    _reportedSaveFailure.clear();
    return true;
}

const fs::path& PrefsStore::File() const {
    return _file;
}

} // namespace Engine
