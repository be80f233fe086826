#pragma once

#include "engine/core/Result.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// A file a run writes as it goes (a trace, the presses it records): each write reaches the file at once,
// and the first failure is kept, naming the path and the system's reason, so that the run can report it
// instead of ending as if everything had been written.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file, or empties the one there. False, with the reason kept, when it cannot.
    bool Open(const std::filesystem::path& file);
    // Appends and flushes. After a failure nothing more is written.
    void Write(std::string_view text);
    // Closes the file, keeping a failure the system reports only then.
    void Close();

    bool IsOpen() const { return _file != nullptr; }
    bool Ok() const { return _failure.empty(); }
    // "cannot write '/dev/full': No space left on device"; empty while all went well.
    const std::string& Failure() const { return _failure; }

private:
    void Fail(const char* what);

    std::FILE* _file = nullptr;
    std::filesystem::path _path;
    std::string _failure;
};

// Writes `text` as the whole of `file`, straight into it (a device or a pipe the user named is written,
// not replaced). The error's message names the path and the system's reason.
Status WriteWholeFile(const std::filesystem::path& file, std::string_view text);

} // namespace Engine
