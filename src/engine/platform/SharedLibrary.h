#pragma once

#include <string>

namespace Engine::Platform {

// A system library opened while the game runs, when something first needs it, rather than by the
// loader at every start; it stays loaded for the rest of the process.
class SharedLibrary {
public:
    // Opens the library the system finds under `file`; Error() says why when it cannot.
    explicit SharedLibrary(const char* file);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Empty while the library is open and every call bound so far was found.
    const std::string& Error() const { return _error; }

    // Points `call` at the library's function `name`; one it lacks leaves `call` empty and is named
    // in Error().
    template <class Function> void Bind(const char* name, Function& call) {
        call = reinterpret_cast<Function>(Find(name));
    }

private:
    void* Find(const char* name);

    std::string _file;
    void* _handle = nullptr;
    std::string _error;
};

// A library's calls, bound by `bindAll(library, calls)` on the first use and kept for the process;
// nullptr with `error` set when the library or one of the calls is missing. Safe from any thread.
template <class Calls, class BindAll>
const Calls* BindOnce(const char* file, BindAll bindAll, std::string& error) {
    struct Bound {
        Calls calls;
        std::string error;
    };
    static const Bound bound = [&] {
        SharedLibrary library(file);
        Bound result;
        bindAll(library, result.calls);
        result.error = library.Error();
        return result;
    }();
    if (!bound.error.empty()) {
        error = bound.error;
        return nullptr;
    }
    return &bound.calls;
}

} // namespace Engine::Platform
