#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace Engine {

// The one way the engine reads a whole file: only a regular file is opened for reading, so a folder, a
// pipe or a device at the path is refused with its path instead of blocking or aborting a stream.
struct FileContents {
    std::string text;
    // 0 when read; else the system's error number: ENOENT when nothing is at the path, EISDIR for a
    // folder, EINVAL for anything else that is not a regular file, EFBIG past the size limit.
    int error = 0;
    // What went wrong, naming the path ("'a/b.json' is a folder, not a file").
    std::string reason;

    bool Ok() const { return error == 0; }
};

// Larger than any file the game reads; a bigger one is refused before it is read into memory.
constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;

FileContents ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes = MaxFileBytes);
// The same as a Result; `name` is how the error names the file (an asset path, or the path given).
Result<std::string> ReadFileText(const std::filesystem::path& file, const std::string& name,
                                 std::size_t maxBytes = MaxFileBytes);

} // namespace Engine
