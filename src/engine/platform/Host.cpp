// What a desktop system does where a browser differs (HostWeb.cpp): a folder synced to the disk, and a
// backtrace from the C library.
#include "engine/platform/Platform.h"

#include <cerrno>
#include <cstdlib>
#include <execinfo.h>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace Engine::Platform {

std::string PersistFolder(const std::filesystem::path& folder) {
    // A rename only lasts a power loss once the folder is on the disk too. Some file systems cannot
    // sync a folder (EINVAL); there the rename is as durable as it gets.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return "cannot open the folder " + Quoted(folder) +
               " to sync it: " + std::system_category().message(errno);
    const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(folderFd);
    if (!synced)
        return "cannot sync the folder " + Quoted(folder) + ": " + std::system_category().message(syncError);
    return "";
}

std::string Backtrace() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    char** names = ::backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "  " + std::string(names ? names[i] : "?") + "\n";
    std::free(names);
    return text;
}

bool CanQuitApp() {
    return true;
}

} // namespace Engine::Platform
