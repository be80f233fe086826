// A data asset ({"type": ...}): the game's configuration, materials, decals and the other data types,
// loaded and checked as the validator does.
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "tools/Validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = "fuzz/data.json";
    Fuzz::WriteAsset(path, data, size);
    (void)Prairie::ValidateAssets(Fuzz::Assets(), {path});
    Engine::Log::SetQuiet(true);
    return 0;
}
