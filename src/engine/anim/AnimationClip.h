#pragma once

#include "engine/assets/TypeRegistry.h"

#include <glm/glm.hpp>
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

// One clip: tracks sampled with linear interpolation between keys, and events sorted by time.
struct AnimationClip {
    float length = 0.0f;
    std::vector<NodeTrack> nodes;
    std::vector<FloatTrack> floats;
    std::vector<ClipEvent> events;

    static glm::vec3 Sample(const std::vector<VectorKey>& keys, float time);
    static float Sample(const std::vector<FloatKey>& keys, float time);
};

} // namespace Engine
