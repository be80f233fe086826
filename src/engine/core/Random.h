#pragma once

#include <cstdint>
#include <random>

namespace Engine {

// The one seeded random source of a run, so the same seed and inputs play out the same way.
class Random {
public:
    explicit Random(uint32_t seed = 1) : _engine(seed) {}

    void Reseed(uint32_t seed) { _engine.seed(seed); }
    // Uniform in the closed range [min, max].
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int RangeInt(int min, int maxExclusive);

private:
    std::mt19937 _engine;
};

} // namespace Engine
