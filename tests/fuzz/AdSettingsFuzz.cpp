// The advertising settings: the first byte picks the --ads option text or a settings file.
#include "engine/sdk/AdSettings.h"
#include "fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Engine::AdSettings settings;
    if (data[0] % 2 == 0) {
        (void)Engine::ApplyAdOptions(std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                                     settings);
    } else {
        const std::filesystem::path file = Fuzz::WriteScratch("ads.json", data + 1, size - 1);
        (void)Engine::ApplyAdSettingsFile(file, settings);
    }
    return 0;
}
