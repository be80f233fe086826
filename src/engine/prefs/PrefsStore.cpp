#include "engine/prefs/PrefsStore.h"

#include "engine/core/FileReader.h"
#include "engine/core/Log.h"
#include "engine/core/StampedPath.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace Engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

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
    if (const std::optional<fs::path> dataHome = Platform::UserDataHome())
        return *dataHome / "prairie" / "prefs.json";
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
    const std::string kept = moveError ? "could not move it aside (" + moveError.message() + ")"
                                       : "moved it to " + Platform::Quoted(aside);
    Log::Warn("prefs file " + Platform::Quoted(_file) + " is damaged (" + damage + "); " + kept +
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
    const std::string failure = Platform::ReplaceFile(_file, Json(_values).dump(2) + "\n");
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
    _dirty = false;
    return true;
}

const fs::path& PrefsStore::File() const {
    return _file;
}

} // namespace Engine
