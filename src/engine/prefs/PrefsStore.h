#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace Engine {

// Integers under string keys in one small file; survives restarts and crashes mid-save.
class PrefsStore {
public:
    // Reads the file at once. A damaged file is moved aside and the store starts empty. A path that
    // cannot be read at all (no permission, a folder) is left as it is: the store starts empty and
    // never writes there.
    explicit PrefsStore(std::filesystem::path file);

    // $XDG_DATA_HOME/prairie/prefs.json, else $HOME/.local/share/prairie/prefs.json, else
    // ./prairie-prefs.json.
    static std::filesystem::path DefaultFile();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Keys must be UTF-8 text to be written to the file; any other key is refused with a warning.
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // True while the file lags behind the values in memory.
    bool Dirty() const;
    // Writes the values when dirty; false while they are not on disk. On failure the old file stays as it
    // was, the store stays dirty so a later call retries, and the reason goes to the log once for as long as
    // it stays the same.
    bool Save();

    const std::filesystem::path& File() const;
    // Every value held, by key.
    const std::map<std::string, int>& Values() const { return _values; }

private:
    void Load();

    std::filesystem::path _file;
    std::map<std::string, int> _values;
    bool _dirty = false;
    bool _unreadable = false;
    std::string _reportedSaveFailure;
};

} // namespace Engine
