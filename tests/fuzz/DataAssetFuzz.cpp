// A data asset ({"type": ...}): the game's configuration, materials, decals and the other data types,
// loaded and checked as the validator does.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = "fuzz/data.json";
    Fuzz::WriteAndValidate(path, data, size);
    return 0;
}
