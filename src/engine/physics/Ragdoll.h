#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace Engine {

class AnimationController;
class RigidBody;
class SceneNode;

// An articulated body on a character's root: every rigid body below the root is a bone. Connected,
// the bones are kinematic and follow their nodes (which the animation moves); disconnected, physics
// takes them over, each starting with the motion the animation gave it.
class Ragdoll : public Behaviour {
public:
    Ref<RigidBody> hips;
    // Optional; the controller on this object when none is set.
    Ref<AnimationController> animator;

    // Hands the bones to physics and stops the animation. Does nothing when already disconnected.
    void Disconnect();
    // Stands the character up where its hips lie, facing as they face, makes the bones follow the
    // animation again and restarts it. Does nothing when already connected.
    void Connect();
    bool IsConnected() const { return _connected; }
    RigidBody* HipBody() const { return hips.Get(); }
    // Every rigid body below the root, the root's own included, in search order.
    std::vector<RigidBody*> Bones() const;

private:
    struct SavedPose {
        Ref<SceneNode> node;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    AnimationController* Animator() const;
    void StandRootAtHips();

    // The standing pose, taken when the ragdoll lets go: bone placements, and where the hips sat in
    // the root's frame.
    std::vector<SavedPose> _pose;
    glm::vec3 _hipsInRoot{0.0f, 1.0f, 0.0f};
    glm::quat _hipsTurn{1.0f, 0.0f, 0.0f, 0.0f};
    bool _connected = true;
};

} // namespace Engine
