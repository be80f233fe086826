// A sound file: decoded, and when it loads, its samples read end to end.
#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::filesystem::path file = Fuzz::WriteScratch("input.wav", data, size);
    auto clip = Engine::LoadWavClip(file, "sounds/input.ogg");
    if (!clip)
        return 0;
    long sum = 0;
    for (const int16_t sample : clip.Value()->Samples())
        sum += sample;
    if (clip.Value()->FrameCount() * static_cast<std::size_t>(clip.Value()->Channels()) !=
        clip.Value()->Samples().size())
        std::abort();
    return sum == 1 ? 1 : 0;
}
