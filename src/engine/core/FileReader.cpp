#include "engine/core/FileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Engine {

namespace {

FileContents Failure(const std::filesystem::path& file, int error, const std::string& what) {
    FileContents contents;
    contents.error = error;
    contents.reason = "'" + file.string() + "' " + what;
    return contents;
}

FileContents SystemFailure(const std::filesystem::path& file, int error) {
    return Failure(file, error, "cannot be read: " + std::system_category().message(error));
}

} // namespace

FileContents ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Non-blocking, so that opening a pipe with no writer returns at once; the kind is checked next.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EISDIR ? Failure(file, EISDIR, "is a folder, not a file")
                               : SystemFailure(file, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return SystemFailure(file, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return S_ISDIR(status.st_mode) ? Failure(file, EISDIR, "is a folder, not a file")
                                       : Failure(file, EINVAL, "is not a regular file");
    }
    if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        ::close(fd);
        return Failure(file, EFBIG,
                       "is too large (" + std::to_string(status.st_size) + " bytes, at most " +
                           std::to_string(maxBytes) + ")");
    }

    FileContents contents;
    contents.text.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return SystemFailure(file, error);
        }
        // A file that grows while it is read is still held to the limit.
        if (contents.text.size() + static_cast<std::size_t>(count) > maxBytes) {
            ::close(fd);
            return Failure(file, EFBIG, "is too large (more than " + std::to_string(maxBytes) + " bytes)");
        }
        contents.text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return contents;
}

Result<std::string> ReadFileText(const std::filesystem::path& file, const std::string& name,
                                 std::size_t maxBytes) {
    FileContents contents = ReadWholeFile(file, maxBytes);
    if (!contents.Ok())
        return Error{name, "", "cannot read the file: " + contents.reason};
    return std::move(contents.text);
}

} // namespace Engine
