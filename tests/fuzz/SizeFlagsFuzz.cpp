// The size flag (--window WxH): a size is found only for two sides in range.
#include "engine/app/WindowSettings.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto parsed = Engine::ParseWindowSize(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed && (parsed->x <= 0 || parsed->y <= 0 || parsed->x > 16384 || parsed->y > 16384))
        std::abort();
    return 0;
}
