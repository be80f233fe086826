#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class SceneNode;
class SceneObject;

// The values that one animator's clips drive on a controller's object, resolved once: each animated
// channel of a node (with the node's resting placement) and each Animatable value. Writes a state's
// clip at a given time, blended from the values held when the state was entered.
class AnimationPose {
public:
    AnimationPose(const Animator& animator, SceneObject& owner);

    // The values written last become the start of the next blend.
    void HoldForBlend();
    // Writes the clip of `state` at `time`, mixed with the held values by `weight` (1: the clip alone).
    // A node channel that the clip leaves out goes back to its resting value; a float it leaves out
    // keeps what it was given last.
    void Apply(int state, const AnimationClip& clip, float time, float weight);

private:
    enum class Channel { Position, Rotation, Scale };
    struct NodeChannel {
        Ref<SceneNode> node;
        Channel channel = Channel::Position;
        glm::vec3 restVector{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 vector{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // `rotation` as the node stores it.
        glm::quat normalized{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 heldVector{0.0f};
        glm::quat heldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct FloatValue {
        Ref<SceneObject> object;
        std::string property;
        float value = 0.0f;
        float held = 0.0f;
        bool written = false;
        bool holding = false;
    };
    struct StateTargets {
        // For each node channel, the node track of the state's clip that drives it (-1: none, so it
        // goes back to rest).
        std::vector<int> channelTracks;
        // Where each float track of the clip writes: an index into _floats (-1: nowhere).
        std::vector<int> floats;
    };

    // What the node channels' values were last worked out for; none after a hold for a blend.
    struct Applied {
        int state = -1;
        const AnimationClip* clip = nullptr;
        float time = 0.0f;
        float weight = 0.0f;

        bool operator==(const Applied& other) const;
    };

    // Works out every node channel's value for the clip at `time`, blended by `weight`.
    void Evaluate(int state, const AnimationClip& clip, float time, float weight);
    int FindOrAddChannel(SceneObject& owner, const std::string& path, Channel channel);
    int FindOrAddFloat(SceneObject& owner, const std::string& path, const std::string& property);

    std::vector<NodeChannel> _nodeChannels;
    std::vector<std::string> _nodePaths;
    std::vector<FloatValue> _floats;
    std::vector<std::string> _floatPaths;
    std::vector<StateTargets> _states;
    std::optional<Applied> _applied;
};

} // namespace Engine
