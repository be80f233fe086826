#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Integers under string keys in one small file; survives restarts, crashes mid-save and other processes
// saving into the same file.
class PrefsStore {
public:
    // Reads the file at once. Each value is judged alone: one that is not a 32-bit integer is dropped with
    // a warning naming its key, and the file loses it at the next save. A file that is not a JSON object
    // is moved aside and the store starts empty. A path that cannot be read at all (no permission, a
    // folder) is left as it is: the store starts empty and never writes there.
    explicit PrefsStore(std::filesystem::path file);

    // $XDG_DATA_HOME/prairie/prefs.json, else $HOME/.local/share/prairie/prefs.json, else
    // ./prairie-prefs.json.
    static std::filesystem::path DefaultFile();

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    // The value when it lies in [lowest, highest]. One outside is reset: the key is deleted with a warning
    // naming it, and `defaultValue` is returned.
    int GetIntInRange(const std::string& key, int defaultValue, int lowest, int highest);
    // Keys must be UTF-8 text to be written to the file; any other key is refused with a warning.
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // True while the file lags behind the values in memory.
    bool Dirty() const;
    // Writes the values when dirty; false while they are not on disk. Under the folder's write lock it reads
    // the file again and puts this store's changes since its last save over what another process saved
    // meanwhile, so every finished save's values survive; the store then holds the merged values. On
    // failure the old file stays as it was, the store stays dirty so a later call retries, and the reason
    // goes to the log once for as long as it stays the same.
    bool Save();

    const std::filesystem::path& File() const;
    // Every value held, by key.
    const std::map<std::string, int>& Values() const { return _values; }

private:
    void Load();
    // The values of the file as it is now, moving a damaged one aside; none when there is no file. False,
    // with why, when the path cannot be read. Values dropped as bad go to `dropped`: key, and why.
    bool ReadFile(std::map<std::string, int>& values,
                  std::vector<std::pair<std::string, std::string>>& dropped, std::string& failure);
    // Puts this store's changes over the file as it is now, under the folder's lock; why not, or "".
    std::string WriteMerged();

    std::filesystem::path _file;
    std::map<std::string, int> _values;
    // What this store set (a value) or deleted (none) since its last save: only these go over the file.
    std::map<std::string, std::optional<int>> _changes;
    // Everything was deleted since the last save: keys other processes saved go too.
    bool _cleared = false;
    bool _unreadable = false;
    std::string _reportedSaveFailure;
};

} // namespace Engine
