#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace Engine {

// Tells when one of a set of files is saved on disk: written and closed, or replaced by a rename as
// editors do. The system's notices of saves wake it where it gives them (Linux); elsewhere it compares
// the files' modification times, at most four times a second. Neither blocks unless asked to wait.
class FileWatcher {
public:
    explicit FileWatcher(const std::vector<std::filesystem::path>& files);
    ~FileWatcher();
    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // True when a watched file was saved since the last call.
    bool Changed();
    // Sleeps until a watched file is saved or `timeout` passes; true when one was saved.
    bool WaitForChange(std::chrono::milliseconds timeout);

private:
    struct Detail;
    std::unique_ptr<Detail> _detail;
};

} // namespace Engine
