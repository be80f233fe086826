// Saved progress: whatever file is found is loaded; what the store then holds is saved and read back
// equal.
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = Fuzz::Scratch() / "prefs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = Fuzz::WriteScratch("prefs/prefs.json", data, size);

    Engine::PrefsStore loaded(file);
    loaded.SetInt("_fuzz", 1);
    if (!loaded.Save())
        std::abort();
    const Engine::PrefsStore readBack(file);
    if (readBack.Values() != loaded.Values())
        std::abort();
    return 0;
}
