#include "engine/core/Random.h"

namespace Engine {

float Random::Range(float min, float max) {
    // Dividing by the largest draw makes both ends reachable.
    const double unit = static_cast<double>(_engine()) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
    return dist(_engine);
}

} // namespace Engine
