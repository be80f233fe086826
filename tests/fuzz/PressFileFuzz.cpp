// A press file for --input.
#include "tools/PressFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    (void)Prairie::ParsePresses(std::string(reinterpret_cast<const char*>(data), size), "presses.jsonl");
    return 0;
}
