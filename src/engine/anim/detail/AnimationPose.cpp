#include "engine/anim/detail/AnimationPose.h"

#include "engine/anim/Animatable.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

#include <cstring>
#include <utility>

namespace Engine {

namespace {

// Two floats are the same value when their bits are, so that NaN equals itself and 0 differs from -0.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

bool AnimationPose::Applied::operator==(const Applied& other) const {
    return state == other.state && clip == other.clip && SameBits(time, other.time) &&
           SameBits(weight, other.weight);
}

AnimationPose::AnimationPose(const Animator& animator, SceneObject& owner) {
    _states.resize(animator.states.size());
    // (channel, track) for every keyed channel of each state's node tracks, in clip order.
    std::vector<std::vector<std::pair<int, size_t>>> keyed(animator.states.size());
    for (size_t s = 0; s < animator.states.size(); ++s) {
        const AnimationClip& clip = *animator.states[s].clip;
        StateTargets& targets = _states[s];
        for (size_t t = 0; t < clip.nodes.size(); ++t) {
            const NodeTrack& track = clip.nodes[t];
            if (!track.position.empty())
                keyed[s].emplace_back(FindOrAddChannel(owner, track.path, Channel::Position), t);
            if (!track.rotation.empty())
                keyed[s].emplace_back(FindOrAddChannel(owner, track.path, Channel::Rotation), t);
            if (!track.scale.empty())
                keyed[s].emplace_back(FindOrAddChannel(owner, track.path, Channel::Scale), t);
        }
        for (const FloatTrack& track : clip.floats)
            targets.floats.push_back(FindOrAddFloat(owner, track.path, track.property));
    }
    // Which track drives each channel in each state, now that every state's channels are known. A
    // later track on the same channel wins, as it overwrote the earlier one's value.
    for (size_t s = 0; s < _states.size(); ++s) {
        std::vector<int>& tracks = _states[s].channelTracks;
        tracks.assign(_nodeChannels.size(), -1);
        for (const auto& [channel, track] : keyed[s])
            if (channel >= 0)
                tracks[static_cast<size_t>(channel)] = static_cast<int>(track);
    }
}

int AnimationPose::FindOrAddChannel(SceneObject& owner, const std::string& path, Channel channel) {
    for (size_t i = 0; i < _nodeChannels.size(); ++i)
        if (_nodePaths[i] == path && _nodeChannels[i].channel == channel)
            return static_cast<int>(i);
    SceneObject* object = owner.FindByPath(path);
    if (!object) {
        Log::Warn("animation on '" + owner.Name() + "': no object at path '" + path + "'");
        return -1;
    }
    NodeChannel& added = _nodeChannels.emplace_back();
    _nodePaths.push_back(path);
    SceneNode& node = object->Node();
    added.node = &node;
    added.channel = channel;
    added.restVector = channel == Channel::Position ? node.LocalPosition() : node.LocalScale();
    added.restRotation = node.LocalRotation();
    added.vector = added.restVector;
    added.rotation = added.restRotation;
    added.normalized = glm::normalize(added.restRotation);
    return static_cast<int>(_nodeChannels.size() - 1);
}

int AnimationPose::FindOrAddFloat(SceneObject& owner, const std::string& path, const std::string& property) {
    for (size_t i = 0; i < _floats.size(); ++i)
        if (_floatPaths[i] == path && _floats[i].property == property)
            return static_cast<int>(i);
    SceneObject* object = owner.FindByPath(path);
    if (!object) {
        Log::Warn("animation on '" + owner.Name() + "': no object at path '" + path + "'");
        return -1;
    }
    FloatValue& added = _floats.emplace_back();
    _floatPaths.push_back(path);
    added.object = object;
    added.property = property;
    return static_cast<int>(_floats.size() - 1);
}

void AnimationPose::HoldForBlend() {
    for (NodeChannel& channel : _nodeChannels) {
        channel.heldVector = channel.vector;
        channel.heldRotation = channel.rotation;
    }
    for (FloatValue& value : _floats) {
        value.held = value.value;
        value.holding = value.written;
    }
    _applied.reset();
}

void AnimationPose::Evaluate(int state, const AnimationClip& clip, float time, float weight) {
    // Each channel's target is its resting value, or what the track that drives it gives (added to
    // or turned from the rest for a relative track); then it is blended from the held value. Channels
    // of removed nodes are worked out too: nothing reads them but Apply, which skips them.
    const std::vector<int>& tracks = _states[state].channelTracks;
    const std::vector<NodeSample>& samples = clip.SampleNodes(time);
    const bool blending = weight < 1.0f;
    for (size_t c = 0; c < _nodeChannels.size(); ++c) {
        NodeChannel& channel = _nodeChannels[c];
        const int t = tracks[c];
        const NodeSample* sample = t >= 0 ? &samples[static_cast<size_t>(t)] : nullptr;
        const bool relative = sample && clip.nodes[static_cast<size_t>(t)].relative;
        switch (channel.channel) {
        case Channel::Rotation: {
            glm::quat target = channel.restRotation;
            if (sample)
                target = relative ? channel.restRotation * sample->rotation : sample->rotation;
            channel.rotation = blending ? glm::slerp(channel.heldRotation, target, weight) : target;
            channel.normalized = glm::normalize(channel.rotation);
            break;
        }
        case Channel::Position:
        case Channel::Scale: {
            glm::vec3 target = channel.restVector;
            if (sample && channel.channel == Channel::Position)
                target = relative ? channel.restVector + sample->position : sample->position;
            else if (sample)
                target = relative ? channel.restVector * sample->scale : sample->scale;
            channel.vector = blending ? glm::mix(channel.heldVector, target, weight) : target;
            break;
        }
        }
    }
}

void AnimationPose::Apply(int state, const AnimationClip& clip, float time, float weight) {
    // The same clip at the same time and weight (a frame with no game time) gives the values worked
    // out last: they are only written again, in case code moved a node since.
    const Applied applied{state, &clip, time, weight};
    if (_applied != applied) {
        Evaluate(state, clip, time, weight);
        _applied = applied;
    }
    for (NodeChannel& channel : _nodeChannels) {
        SceneNode* node = channel.node.Get();
        if (!node)
            continue;
        switch (channel.channel) {
        case Channel::Position:
            node->SetLocalPosition(channel.vector);
            break;
        case Channel::Rotation:
            // The node keeps a rotation normalised: one it holds already needs no second look.
            if (std::memcmp(&node->LocalRotation(), &channel.normalized, sizeof(glm::quat)) != 0)
                node->SetLocalRotation(channel.rotation);
            break;
        case Channel::Scale:
            node->SetLocalScale(channel.vector);
            break;
        }
    }

    const bool blending = weight < 1.0f;
    const StateTargets& targets = _states[state];
    for (size_t t = 0; t < clip.floats.size(); ++t) {
        const int index = targets.floats[t];
        if (index < 0)
            continue;
        FloatValue& value = _floats[index];
        const float sampled = AnimationClip::Sample(clip.floats[t].keys, time);
        value.value = blending && value.holding ? value.held + (sampled - value.held) * weight : sampled;
        value.written = true;
        SceneObject* object = value.object.Get();
        if (!object)
            continue;
        // The list is copied: a behaviour may add or remove behaviours when its value changes.
        const std::vector<std::shared_ptr<Behaviour>> behaviours = object->Behaviours();
        for (const auto& behaviour : behaviours)
            if (auto* animatable = dynamic_cast<Animatable*>(behaviour.get());
                animatable && !behaviour->IsRemoved())
                animatable->SetAnimatedValue(value.property, value.value);
    }
}

} // namespace Engine
