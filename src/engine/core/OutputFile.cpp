/*
 * Writes files through C stdio and turns errno into a message kept until the next Open. Open,
 * Write and Close zero errno before their stdio calls, so Fail does not report an older error. The
 * destructor closes the file too but drops a failure, so Close must come before Ok is asked.
 */
#include "engine/core/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace Engine {

OutputFile::~OutputFile() {
    if (_file)
        std::fclose(_file);
}

bool OutputFile::Open(const std::filesystem::path& file) {
    Close();
    _path = file;
    _failure.clear();
    errno = 0;
    _file = std::fopen(file.c_str(), "wb");
    if (!_file)
        Fail("cannot create");
    return _file != nullptr;
}

void OutputFile::Write(std::string_view text) {
    if (!_file || !_failure.empty())
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0)
        Fail("cannot write");
}

void OutputFile::Close() {
    if (!_file)
        return;
    errno = 0;
    const bool closed = std::fclose(_file) == 0;
    // The stream is gone after fclose even when it fails, so a second close must be ruled out
    // either way.
    _file = nullptr;
    if (!closed && _failure.empty())
        Fail("cannot write");
}

void OutputFile::Fail(const char* what) {
    // Read at once: the next call may change it.
    const int error = errno;
    _failure = std::string(what) + " '" + _path.string() +
               "': " + (error != 0 ? std::strerror(error) : "the system gave no reason");
}

Status WriteWholeFile(const std::filesystem::path& file, std::string_view text) {
    OutputFile out;
    if (out.Open(file)) {
        out.Write(text);
        out.Close();
    }
    if (!out.Ok())
        return Error{file.string(), "", out.Failure()};
    return {};
}

} // namespace Engine
