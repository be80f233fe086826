/*
 * Plays an animator on one scene object: each step takes at most one transition, moves the clip
 * time on, writes the pose and then calls the methods of the events passed. The parameter setters,
 * Restart and Advance first compare the public animator with the one in use and start over when
 * they differ, so parameter lists and state index match the animator in use. Setting a trigger or
 * bool only stores it; it takes effect when the next step looks for a transition.
 */
#include "engine/anim/AnimationController.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/detail/AnimationPose.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Services.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

namespace {

// A looping clip far shorter than a frame plays at most this many times per step.
constexpr int MaxLoopsPerStep = 16;

// Events of [from, to), and of `to` itself when it is the clip's end.
void CollectCrossed(const AnimationClip& clip, float from, float to, std::vector<ClipEvent>& crossed) {
    // Steps are half-open so an event on a boundary fires once: with steps 0 to 0.5 and 0.5 to 1,
    // one at 0.5 belongs to the second. No step starts at the clip's end, so the last one includes
    // it.
    const bool toEnd = to >= clip.length;
    for (const ClipEvent& event : clip.events)
        if (event.time >= from && (event.time < to || (toEnd && event.time <= clip.length)))
            crossed.push_back(event);
}

// An event's argument as the method takes it: whole numbers serve a float parameter too.
CallArgument ArgumentFor(const MethodInfo& method, const CallArgument& given) {
    if (std::holds_alternative<float>(method.argumentKind))
        if (const int* whole = std::get_if<int>(&given))
            return static_cast<float>(*whole);
    return given;
}

} // namespace

// Defined here, where AnimationPose is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
AnimationController::AnimationController() = default;
AnimationController::~AnimationController() = default;

int AnimationController::StringToHash(std::string_view name) {
    // FNV-1a, 32 bits: stable across runs and builds, so keys may be computed once and kept.
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        // Without the cast a signed char above 127 would be sign-extended and give another key on
        // some platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void AnimationController::EngineCreated() {
    EnsureBound();
    if (AnimationSystem* system = GetServices().animation)
        system->Add(*this);
}

void AnimationController::EngineRemoved() {
    if (AnimationSystem* system = GetServices().animation)
        system->Remove(*this);
}

void AnimationController::SetController(std::shared_ptr<Animator> animator) {
    controller = std::move(animator);
    EnsureBound();
}

// Compares pointers, so assigning the same animator again does not restart it. A stopped
// controller stays stopped through a swap.
void AnimationController::EnsureBound() {
    if (controller == _bound)
        return;
    _bound = controller;
    _pose.reset();
    _state = -1;
    _clipTime = 0.0f;
    _loops = 0;
    _blend = 0.0f;
    _blendElapsed = 0.0f;
    _triggers.assign(_bound ? _bound->triggers.size() : 0, false);
    _bools.clear();
    if (!_bound)
        return;
    for (const AnimatorParameter& parameter : _bound->bools)
        _bools.push_back(parameter.defaultValue);
    // Reads every state's clip and takes the nodes' present placement as their rest, so each state
    // needs a clip by now.
    _pose = std::make_unique<AnimationPose>(*_bound, Object());
    _state = _bound->defaultState;
}

void AnimationController::SetTrigger(int hash) {
    EnsureBound();
    if (!_bound)
        return;
    if (const int index = _bound->FindTrigger(hash); index >= 0)
        _triggers[index] = true;
}

void AnimationController::SetTrigger(const std::string& name) {
    SetTrigger(StringToHash(name));
}

void AnimationController::ResetTrigger(int hash) {
    EnsureBound();
    if (!_bound)
        return;
    if (const int index = _bound->FindTrigger(hash); index >= 0)
        _triggers[index] = false;
}

void AnimationController::ResetTrigger(const std::string& name) {
    ResetTrigger(StringToHash(name));
}

void AnimationController::SetBool(int hash, bool value) {
    EnsureBound();
    if (!_bound)
        return;
    if (const int index = _bound->FindBool(hash); index >= 0)
        _bools[index] = value;
}

void AnimationController::SetBool(const std::string& name, bool value) {
    SetBool(StringToHash(name), value);
}

bool AnimationController::GetBool(int hash) const {
    // Before the animator is taken up, its starting values are the answer.
    const Animator* animator = controller.get();
    if (!animator)
        return false;
    const int index = animator->FindBool(hash);
    if (index < 0)
        return false;
    // _bools is laid out after _bound's list; an index found in another animator would not fit it.
    return controller == _bound ? static_cast<bool>(_bools[index]) : animator->bools[index].defaultValue;
}

bool AnimationController::GetBool(const std::string& name) const {
    return GetBool(StringToHash(name));
}

void AnimationController::Stop() {
    _stopped = true;
}

void AnimationController::Restart() {
    EnsureBound();
    _stopped = false;
    if (!_bound)
        return;
    _triggers.assign(_triggers.size(), false);
    // A zero blend holds no old pose, and the full weight below writes the default pose outright.
    // Events at time 0 are left to the next Advance, which starts from there.
    EnterState(_bound->defaultState, 0.0f);
    // The default pose is taken at once, so whoever restarts sees the character in it.
    _pose->Apply(_state, *_bound->states[_state].clip, 0.0f, 1.0f);
}

const std::string& AnimationController::CurrentStateName() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    const Animator* animator = controller.get();
    if (!animator)
        return none;
    const int state = controller == _bound ? _state : animator->defaultState;
    return animator->states[state].name;
}

float AnimationController::NormalizedTime() const {
    if (!_bound || controller != _bound)
        return 0.0f;
    const float length = _bound->states[_state].clip->length;
    // Two finished loops and 0.5 into a clip of length 2 give 2.25. A clip that does not loop
    // leaves _loops at 0 and stops at 1.
    return static_cast<float>(_loops) + _clipTime / length;
}

void AnimationController::EnterState(int state, float blend) {
    // Keeps the values last worked out as the start of the blend. In the middle of another blend
    // these are the mixed ones, so the pose does not jump.
    if (blend > 0.0f)
        _pose->HoldForBlend();
    _state = state;
    _clipTime = 0.0f;
    _loops = 0;
    _blend = blend;
    _blendElapsed = 0.0f;
}

bool AnimationController::AtClipEnd() const {
    // A looping clip's time wraps to 0 at its end, so the loop count is what shows the end was
    // reached; it then holds until the state is entered anew.
    return _loops > 0 || _clipTime >= _bound->states[_state].clip->length;
}

int AnimationController::FindTransition() const {
    for (const int i : _bound->TransitionsFrom(_state)) {
        const AnimatorTransition& transition = _bound->transitions[static_cast<size_t>(i)];
        // Starts true, so a transition without conditions is taken at the first chance.
        bool holds = true;
        bool consumesTrigger = false;
        for (const AnimatorCondition& condition : transition.conditions) {
            switch (condition.kind) {
            case AnimatorCondition::Kind::Trigger:
                holds = holds && _triggers[condition.parameter];
                consumesTrigger = true;
                break;
            case AnimatorCondition::Kind::Bool:
                holds = holds && _bools[condition.parameter] == condition.value;
                break;
            case AnimatorCondition::Kind::ClipEnd:
                holds = holds && AtClipEnd();
                break;
            }
        }
        // From any state into the state already playing only on a trigger: a bool that keeps holding
        // would otherwise restart the state in every frame.
        if (transition.from == AnimatorTransition::AnyState && transition.to == _state && !consumesTrigger)
            continue;
        if (holds)
            return i;
    }
    return -1;
}

void AnimationController::Play(float dt, std::vector<ClipEvent>& crossed) {
    const AnimatorState& state = _bound->states[_state];
    const AnimationClip& clip = *state.clip;
    if (!state.loop) {
        // A finished clip stays on its last pose and does not fire its end event again.
        if (_clipTime >= clip.length)
            return;
        const float to = std::min(_clipTime + dt, clip.length);
        if (to > _clipTime)
            CollectCrossed(clip, _clipTime, to, crossed);
        _clipTime = to;
        return;
    }
    float remaining = dt;
    // With length 1, time 0.8 and dt 0.5, the first pass collects 0.8 to 1 and leaves 0.3; the
    // second collects from 0 and stops at 0.3.
    for (int plays = 0; remaining > 0.0f; ++plays) {
        const float to = _clipTime + remaining;
        if (to < clip.length) {
            CollectCrossed(clip, _clipTime, to, crossed);
            _clipTime = to;
            return;
        }
        CollectCrossed(clip, _clipTime, clip.length, crossed);
        remaining = to - clip.length;
        _clipTime = 0.0f;
        ++_loops;
        if (plays + 1 >= MaxLoopsPerStep) {
            // Only the position is kept from the rest: its events are dropped and its loops not
            // counted. With length 0.25 and dt 4.6 from the start, 16 plays use 4 and the
            // remaining 0.6 lands at 0.1.
            _clipTime = std::fmod(remaining, clip.length);
            return;
        }
    }
}

void AnimationController::Advance(float dt) {
    EnsureBound();
    if (!_bound || _stopped)
        return;
    // Transitions are taken before the clip moves on, so a trigger set in this frame's calls (an
    // interrupted strike, say) acts before an event further into the clip could fire.
    if (const int found = FindTransition(); found >= 0) {
        const AnimatorTransition& transition = _bound->transitions[found];
        // Only the triggers of the transition taken are used up; others stay set for later steps.
        for (const AnimatorCondition& condition : transition.conditions)
            if (condition.kind == AnimatorCondition::Kind::Trigger)
                _triggers[condition.parameter] = false;
        EnterState(transition.to, transition.blend);
    }

    // Collected as copies and fired last, so the called methods see the new pose and may swap the
    // animator or restart without upsetting this step.
    std::vector<ClipEvent> crossed;
    Play(dt, crossed);
    _blendElapsed += dt;
    // A blend of 0.2 with 0.05 elapsed gives 0.25; past its end the weight stays at 1.
    const float weight = _blend > 0.0f ? std::min(1.0f, _blendElapsed / _blend) : 1.0f;
    _pose->Apply(_state, *_bound->states[_state].clip, _clipTime, weight);
    if (!crossed.empty())
        FireEvents(crossed);
}

void AnimationController::FireEvents(const std::vector<ClipEvent>& crossed) {
    const TypeRegistry* types = GetServices().types;
    if (!types)
        return;
    // The list is copied: an event's method may add or remove behaviours.
    const std::vector<std::shared_ptr<Behaviour>> behaviours = Object().Behaviours();
    for (const ClipEvent& event : crossed)
        for (const auto& behaviour : behaviours) {
            // An earlier call in this loop may have removed it, while the copied list still keeps
            // it alive.
            if (behaviour->IsRemoved())
                continue;
            const TypeInfo* type = types->TypeOf(*behaviour);
            const MethodInfo* method = type ? type->FindMethod(event.method) : nullptr;
            if (method)
                method->call(*behaviour, ArgumentFor(*method, event.argument));
        }
}

} // namespace Engine
