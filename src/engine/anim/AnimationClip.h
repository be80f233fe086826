#pragma once

#include "engine/assets/TypeRegistry.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace Engine {

struct VectorKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
};

// Keyframes of one node's local placement; the node is named by its path from the controller's object.
// Rotation keys are Euler degrees. A relative track keys offsets from the node's resting placement.
struct NodeTrack {
    std::string path;
    bool relative = false;
    std::vector<VectorKey> position;
    std::vector<VectorKey> rotation;
    std::vector<VectorKey> scale;
};

// Keyframes of one value of the Animatable behaviours on the object at `path`.
struct FloatTrack {
    std::string path;
    std::string property;
    std::vector<FloatKey> keys;
};

// A named method called on the controller's object when playback crosses `time`.
struct ClipEvent {
    float time = 0.0f;
    std::string method;
    CallArgument argument;
};

// One node track's values at one time, its rotation turned from Euler angles. A channel the track
// has no keys for keeps whatever it held.
struct NodeSample {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// One clip: tracks sampled with linear interpolation between keys, and events sorted by time.
struct AnimationClip {
    float length = 0.0f;
    std::vector<NodeTrack> nodes;
    std::vector<FloatTrack> floats;
    std::vector<ClipEvent> events;

    static glm::vec3 Sample(const std::vector<VectorKey>& keys, float time);
    static float Sample(const std::vector<FloatKey>& keys, float time);

    // Every node track's values at `time`, one entry per track. They are worked out once for callers
    // that ask for the same time one after the other, so characters playing the clip in step share
    // them; a clip's keys are not changed once it plays. Valid until the next call.
    const std::vector<NodeSample>& SampleNodes(float time) const;

private:
    struct SampledNodes {
        bool prepared = false;
        bool filled = false;
        uint32_t time = 0;
        std::vector<NodeSample> values;
        // Tracks whose rotation keys hold one value all along: turned once, when first sampled.
        std::vector<bool> constantRotation;
    };
    void PrepareSamples() const;

    mutable SampledNodes _sampled;
};

} // namespace Engine
