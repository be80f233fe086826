#include "engine/anim/Animator.h"

namespace Engine {

namespace {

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

} // namespace Engine
