#include "engine/anim/AnimationClip.h"

#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Whether the keys sample to the same value, bit for bit, at any time: one key, or keys of one value
// made of finite numbers and no -0 (between equal keys the sample is v + 0, which is v for those).
bool HoldsOneValue(const std::vector<VectorKey>& keys) {
    if (keys.empty())
        return false;
    const glm::vec3& value = keys.front().value;
    if (keys.size() == 1)
        return true;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(value[i]) || (std::signbit(value[i]) && value[i] == 0.0f))
            return false;
    for (const VectorKey& key : keys)
        if (std::memcmp(&key.value, &value, sizeof value) != 0)
            return false;
    return true;
}

} // namespace

glm::vec3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float time) {
    return SampleKeys(keys, time);
}

float AnimationClip::Sample(const std::vector<FloatKey>& keys, float time) {
    return SampleKeys(keys, time);
}

void AnimationClip::PrepareSamples() const {
    _sampled.prepared = true;
    _sampled.values.assign(nodes.size(), NodeSample{});
    _sampled.constantRotation.assign(nodes.size(), false);
    for (size_t t = 0; t < nodes.size(); ++t)
        if (HoldsOneValue(nodes[t].rotation)) {
            _sampled.constantRotation[t] = true;
            _sampled.values[t].rotation = Math::FromEuler(nodes[t].rotation.front().value);
        }
}

const std::vector<NodeSample>& AnimationClip::SampleNodes(float time) const {
    if (!_sampled.prepared || _sampled.values.size() != nodes.size())
        PrepareSamples();
    uint32_t bits;
    std::memcpy(&bits, &time, sizeof bits);
    if (_sampled.filled && _sampled.time == bits)
        return _sampled.values;
    for (size_t t = 0; t < nodes.size(); ++t) {
        const NodeTrack& track = nodes[t];
        NodeSample& sample = _sampled.values[t];
        if (!track.position.empty())
            sample.position = Sample(track.position, time);
        if (!track.rotation.empty() && !_sampled.constantRotation[t])
            sample.rotation = Math::FromEuler(Sample(track.rotation, time));
        if (!track.scale.empty())
            sample.scale = Sample(track.scale, time);
    }
    _sampled.filled = true;
    _sampled.time = bits;
    return _sampled.values;
}

} // namespace Engine
