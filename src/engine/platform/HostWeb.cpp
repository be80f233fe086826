// What a browser does where a desktop differs (Host.cpp): the data folder is Emscripten's IndexedDB
// file system, which the page mounts and keeps in step, and the backtrace is the JavaScript stack's.
#include "engine/platform/Platform.h"

#include <emscripten.h>

namespace Engine::Platform {

namespace {

// The page's saving of the mounted folders to IndexedDB (page.js): one sync at a time, a later request
// running once the current one is done.
EM_JS(void, PersistMountedFolders, (), {
    if (Module["prairiePersist"])
        Module["prairiePersist"]();
});

} // namespace

std::string PersistFolder(const std::filesystem::path&) {
    PersistMountedFolders();
    return "";
}

std::string Backtrace() {
    const int flags = EM_LOG_C_STACK | EM_LOG_JS_STACK;
    const int size = emscripten_get_callstack(flags, nullptr, 0);
    if (size <= 0)
        return "";
    std::string text(static_cast<size_t>(size), '\0');
    emscripten_get_callstack(flags, text.data(), size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return text;
}

bool CanQuitApp() {
    return false;
}

} // namespace Engine::Platform
