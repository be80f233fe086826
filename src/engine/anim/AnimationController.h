#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AnimationPose;

// Runs an animator asset on its scene object: keeps the parameters, picks the state through the
// transitions, poses the nodes the clips name and fires the clips' events. Advanced by the
// AnimationSystem in the animation stage of the frame.
class AnimationController : public Behaviour {
public:
    // The animator asset (an asset path in data files). Taken up when the controller is created, or
    // at its next use after code changes it.
    std::shared_ptr<Animator> controller;

    AnimationController();
    ~AnimationController() override;

    // The key of a parameter name; stable across runs, so callers compute it once.
    static int StringToHash(std::string_view name);

    // Triggers stay set until a transition consumes them or they are reset. Unknown keys are ignored.
    void SetTrigger(int hash);
    void SetTrigger(const std::string& name);
    void ResetTrigger(int hash);
    void ResetTrigger(const std::string& name);
    void SetBool(int hash, bool value);
    void SetBool(const std::string& name, bool value);
    bool GetBool(int hash) const;
    bool GetBool(const std::string& name) const;

    // A stopped controller still takes parameters but neither advances nor moves nodes (the ragdoll
    // owns them meanwhile). Restart goes back to the default state from its start, clears the
    // triggers, keeps the bools and runs again.
    void Stop();
    void Restart();
    bool IsStopped() const { return _stopped; }
    // Whether Advance would do nothing: the animator in `controller` is taken up, and there is none or
    // the controller is stopped.
    bool IsIdle() const { return controller == _bound && (_stopped || !_bound); }

    // Swaps the animator (code-built objects); the controller starts over in its default state with
    // the starting parameter values. The clips' objects are looked up now and their placements taken
    // as the resting pose, so build the children first.
    void SetController(std::shared_ptr<Animator> animator);

    // The current state's name ("" without an animator) and how far its clip has played: 0 at the
    // start, 1 at the end of one play (looping states count on past 1).
    const std::string& CurrentStateName() const;
    float NormalizedTime() const;

    // One step of the animation stage: advance by dt, pose the nodes, fire crossed events.
    void Advance(float dt);

    void EngineCreated() override;
    void EngineRemoved() override;

private:
    void EnsureBound();
    void EnterState(int state, float blend);
    int FindTransition() const;
    bool AtClipEnd() const;
    void Play(float dt, std::vector<ClipEvent>& crossed);
    void FireEvents(const std::vector<ClipEvent>& crossed);

    std::shared_ptr<Animator> _bound;
    std::unique_ptr<AnimationPose> _pose;
    std::vector<bool> _triggers;
    std::vector<bool> _bools;
    int _state = -1;
    // Time into the current play of the state's clip, and how many plays of a looping clip are done.
    float _clipTime = 0.0f;
    int _loops = 0;
    float _blend = 0.0f;
    float _blendElapsed = 0.0f;
    bool _stopped = false;
};

} // namespace Engine
