/*
 * Reads whole files through Platform::ReadRegularFile and turns its error number into a message a
 * user can act on. ReadWholeFile fills either the text or the reason, and ReadFileText wraps that
 * outcome as a Result for callers that pass errors along.
 */
#include "engine/core/FileReader.h"

#include "engine/platform/Platform.h"

#include <cerrno>
#include <system_error>

namespace Engine {

namespace {

// What went wrong, naming the path.
std::string Reason(const std::filesystem::path& file, const Platform::FileRead& read, std::size_t maxBytes) {
    const std::string what = [&]() -> std::string {
        switch (read.error) {
        case EISDIR:
            return "is a folder, not a file";
        case EINVAL:
            return "is not a regular file";
        // With a limit of 100, a known size of 150 gives "150 bytes, at most 100"; a size of 100
        // or less gives only "more than 100 bytes", since the final size is not known.
        case EFBIG:
            // Refused by its size, or grown past the limit while it was read.
            return read.size > maxBytes ? "is too large (" + std::to_string(read.size) + " bytes, at most " +
                                              std::to_string(maxBytes) + ")"
                                        : "is too large (more than " + std::to_string(maxBytes) + " bytes)";
        default:
            return "cannot be read: " + std::system_category().message(read.error);
        }
    }();
    return Platform::Quoted(file) + " " + what;
}

} // namespace

FileContents ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    Platform::FileRead read = Platform::ReadRegularFile(file, maxBytes);
    FileContents contents;
    contents.error = read.error;
    if (read.error == 0)
        contents.text = std::move(read.text);
    else
        contents.reason = Reason(file, read, maxBytes);
    return contents;
}

Result<std::string> ReadFileText(const std::filesystem::path& file, const std::string& name,
                                 std::size_t maxBytes) {
    FileContents contents = ReadWholeFile(file, maxBytes);
    if (!contents.Ok())
        return Error{name, "", "cannot read the file: " + contents.reason};
    // A member of a local is not moved implicitly on return, so without std::move the whole text
    // would be copied.
    return std::move(contents.text);
}

} // namespace Engine
