/*
 * Finds an animator's parameters and states by linear search, and sorts its transitions by the
 * state they can leave on first use.
 */
#include "engine/anim/Animator.h"

namespace Engine {

namespace {

// Only keys are compared, so of two parameters with equal hashes the first is found.
int FindParameter(const std::vector<AnimatorParameter>& parameters, int hash) {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash)
            return static_cast<int>(i);
    return -1;
}

} // namespace

int Animator::FindTrigger(int hash) const {
    return FindParameter(triggers, hash);
}

int Animator::FindBool(int hash) const {
    return FindParameter(bools, hash);
}

int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return static_cast<int>(i);
    return -1;
}

const std::vector<int>& Animator::TransitionsFrom(int state) const {
    // The size doubles as the built mark: changing transitions alone does not rebuild the lists.
    if (_transitionsFrom.size() != states.size()) {
        _transitionsFrom.assign(states.size(), {});
        // Places are added in rising order, which keeps the priority order within each state.
        for (size_t s = 0; s < states.size(); ++s)
            for (size_t i = 0; i < transitions.size(); ++i)
                if (transitions[i].from == AnimatorTransition::AnyState ||
                    transitions[i].from == static_cast<int>(s))
                    _transitionsFrom[s].push_back(static_cast<int>(i));
    }
    return _transitionsFrom[static_cast<size_t>(state)];
}

} // namespace Engine
