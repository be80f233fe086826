#pragma once

#include "engine/core/EngineModule.h"
#include "engine/physics/Layer.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {

class Collider;
class Joint;
class RigidBody;
class ModuleHost;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The rigid-body world: fixed steps in the physics stage, contacts reported to the behaviours of both
// objects of each newly touching pair, and queries. Reached by behaviours as GetServices().physics.
class PhysicsWorld : public EngineModule {
public:
    static PhysicsWorld& Install(ModuleHost& host);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    void SceneUnloading() override;

    // Queries see the scene as it is: colliders that joined or left and nodes moved since the last step
    // count (changed sizes and settings count from the next step).

    // Every collider on every layer whose volume overlaps the sphere, in the order they joined the world.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius);
    // Colliders on every layer that the ray crosses within maxDistance, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance);
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance);
    // The same against the world as the library holds it now, without first taking over what changed in
    // the scene since the last step or query: for onlookers (drawing) whose looking must not change how
    // the simulation goes on, so that a run plays the same with a window as without.
    std::vector<RaycastHit> PeekRaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance) const;

    void SetLayersCollide(Layer a, Layer b, bool collide);
    bool LayersCollide(Layer a, Layer b) const;
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Used by the physics behaviours as they enter and leave the world.
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    // Used by the physics behaviours when code sets one of their fields: it is taken over at the next
    // step.
    void FieldsSet(RigidBody& body);
    void FieldsSet(Collider& collider);

    // Builds the bodies and static colliders that joined (or changed hands) since the last flush, so
    // that calls made between steps find them; velocity calls and queries do this themselves.
    void Flush();
    // Applies a body's settings and its node's placement at once; a teleport also forgets the motion
    // that the move would otherwise imply for a kinematic body.
    void SyncBody(RigidBody& body, bool teleport);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine
