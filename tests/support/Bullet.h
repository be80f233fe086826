#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

#include <glm/glm.hpp>

namespace Testing {

// A bullet's body as the game's bullet template (assets/templates/bullet.json) makes it, for tests
// and benchmarks that cannot load game types: a small, light sphere on the bullet layer, without
// gravity or drag and with continuous collision, at `position` and at rest.
inline Engine::RigidBody& BuildBullet(Engine::Scene& scene, const glm::vec3& position) {
    Engine::SceneObject& bullet = scene.CreateObject("Bullet");
    bullet.Node().SetPosition(position);
    auto& sphere = bullet.AddBehaviour<Engine::SphereCollider>();
    sphere.radius = 0.05f;
    sphere.layer = Engine::Layer::Bullet;
    auto& body = bullet.AddBehaviour<Engine::RigidBody>();
    body.mass = 0.02f;
    body.useGravity = false;
    body.continuous = true;
    body.drag = 0.0f;
    body.angularDrag = 0.0f;
    return body;
}

} // namespace Testing
