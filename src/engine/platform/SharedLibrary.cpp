/*
 * Opens a library with dlopen and finds its functions with dlsym, keeping the first failure as
 * text.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine::Platform {

SharedLibrary::SharedLibrary(const char* file) : _file(file) {
    // RTLD_NOW resolves undefined functions here, so an unmet dependency fails the open rather
    // than a later call.
    _handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* reason = dlerror();
        _error = "cannot load " + _file + (reason ? std::string(": ") + reason : std::string());
    }
}

void* SharedLibrary::Find(const char* name) {
    if (!_handle)
        return nullptr;
    void* found = dlsym(_handle, name);
    if (!found && _error.empty())
        _error = "cannot load " + _file + ": it has no " + name;
    return found;
}

} // namespace Engine::Platform
