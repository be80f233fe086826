/*
 * Builds one scratch folder per process and hands out paths, file writes, validation and runtimes
 * on top of it. The first call that needs a path creates the folder, and static destruction
 * removes it. Inputs written through either write function replace the previous file of that name,
 * so successive runs in one process share the folder but not the old contents. Logging is silenced
 * with the folder and again after steps that may have changed it.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "tools/Validator.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace Fuzz {

namespace fs = std::filesystem;

namespace {

struct Folders {
    fs::path scratch;
    fs::path assets;

    Folders() {
        std::string pattern = (fs::temp_directory_path() / "prairie-fuzz-XXXXXX").string();
        // mkdtemp replaces the trailing X characters in place, so after this call the pattern
        // holds the real folder name.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        scratch = pattern;
        assets = scratch / "assets";
        fs::create_directories(assets / "fuzz");
        // Only top-level entries are linked. An entry named "fuzz" would collide with the folder
        // just made, and create_symlink would throw.
        for (const fs::directory_entry& entry : fs::directory_iterator(PRAIRIE_SOURCE_ASSETS))
            fs::create_symlink(entry.path(), assets / entry.path().filename());
        Engine::Log::SetQuiet(true);
    }
    ~Folders() {
        std::error_code ignored;
        // remove_all deletes the links without following them, and the error code overload keeps a
        // failed removal from throwing out of a destructor.
        fs::remove_all(scratch, ignored);
    }
};

Folders& TheFolders() {
    static Folders folders;
    return folders;
}

fs::path Write(const fs::path& file, const uint8_t* data, std::size_t size) {
    // The stream closes on return, so the bytes are flushed before the caller opens the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

} // namespace

const fs::path& Assets() {
    return TheFolders().assets;
}

const fs::path& Scratch() {
    return TheFolders().scratch;
}

fs::path WriteAsset(const std::string& relative, const uint8_t* data, std::size_t size) {
    return Write(Assets() / relative, data, size);
}

fs::path WriteScratch(const std::string& name, const uint8_t* data, std::size_t size) {
    return Write(Scratch() / name, data, size);
}

void WriteAndValidate(const std::string& relative, const uint8_t* data, std::size_t size) {
    WriteAsset(relative, data, size);
    (void)Prairie::ValidateAssets(Assets(), {relative});
    // The validator switches the log back on when it is done.
    Engine::Log::SetQuiet(true);
}

std::unique_ptr<Engine::Runtime> MakeRuntime() {
    Engine::EngineSettings settings;
    settings.assets = Assets();
    settings.prefsFile = Scratch() / "prefs.json";
    settings.headless = true;
    auto runtime = std::make_unique<Engine::Runtime>(settings);
    Prairie::RegisterGameTypes(runtime->Types());
    Engine::Log::SetQuiet(true);
    return runtime;
}

} // namespace Fuzz
