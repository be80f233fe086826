#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace Engine {

namespace {

// Linear interpolation between the keys around `time`; held at the first and last key outside them.
template <class Key> auto SampleKeys(const std::vector<Key>& keys, float time) -> decltype(Key::value) {
    if (keys.empty())
        return decltype(Key::value){};
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    const Key& after = *next;
    const Key& before = *(next - 1);
    const float span = after.time - before.time;
    const float fraction = span > 0.0f ? (time - before.time) / span : 1.0f;
    return before.value + (after.value - before.value) * fraction;
}

} // namespace

glm::vec3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float time) {
    return SampleKeys(keys, time);
}

float AnimationClip::Sample(const std::vector<FloatKey>& keys, float time) {
    return SampleKeys(keys, time);
}

} // namespace Engine
