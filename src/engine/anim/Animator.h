#pragma once

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    bool loop = false;
};

// One condition of a transition; all of a transition's conditions must hold.
struct AnimatorCondition {
    enum class Kind { Trigger, Bool, ClipEnd };
    Kind kind = Kind::Trigger;
    int parameter = -1;
    bool value = true;
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int from = AnyState;
    int to = 0;
    float blend = 0.0f;
    std::vector<AnimatorCondition> conditions;
};

// The data of an animator asset: parameters, states with their clips, transitions in priority order
// (the first that holds wins) and the state a controller starts in.
struct Animator {
    std::vector<AnimatorParameter> triggers;
    std::vector<AnimatorParameter> bools;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    // Index of the parameter with that key, or -1.
    int FindTrigger(int hash) const;
    int FindBool(int hash) const;
    int FindState(const std::string& name) const;

    // The places in `transitions` of those that can leave `state` (from it or from any state), in
    // priority order. Worked out once; the transitions are not changed once a controller plays them.
    const std::vector<int>& TransitionsFrom(int state) const;

private:
    mutable std::vector<std::vector<int>> _transitionsFrom;
};

} // namespace Engine
