#pragma once

#include "engine/scene/Scene.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Engine {
class DecalProjector;
class Ragdoll;
class RigidBody;
class SceneNode;
class SceneObject;
} // namespace Engine

namespace Testing {

// The parts of a code-built humanoid: about 1.8 tall, hips at 1.0, a head sphere of radius 0.12 centred
// at 1.65, eleven bones (hips, spine, head, upper and lower arms and legs) on the Enemy layer with
// cone-twist joints at neck, spine, shoulders and hips and hinges at elbows and knees; about 70 in all,
// the hips heaviest. The root carries the Ragdoll (connected) and a DecalProjector; a hat without a
// collider rides on the head.
struct Humanoid {
    Engine::SceneObject* root = nullptr;
    Engine::Ragdoll* ragdoll = nullptr;
    Engine::DecalProjector* projector = nullptr;
    Engine::RigidBody* hips = nullptr;
    Engine::RigidBody* head = nullptr;
    // In build order: Hips, Spine, Head, LeftUpperArm, LeftLowerArm, RightUpperArm, RightLowerArm,
    // LeftUpperLeg, LeftLowerLeg, RightUpperLeg, RightLowerLeg.
    std::vector<Engine::RigidBody*> bones;

    Engine::RigidBody* Bone(const std::string& name) const;
};

// Builds the humanoid standing with its feet at `position`, turned by `yawDegrees` about y.
Humanoid BuildHumanoid(Engine::Scene& scene, const glm::vec3& position = glm::vec3(0.0f),
                       float yawDegrees = 0.0f, Engine::SceneNode* parent = nullptr);

// A wide static box on the Ground layer whose top face lies at `height`.
Engine::SceneObject& BuildGround(Engine::Scene& scene, float height = 0.0f, float halfWidth = 50.0f);

} // namespace Testing
