#pragma once

#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace PhysicsTests {

// Writes down every contact its object is told of, with the frame it came in.
struct ContactLog : Engine::Behaviour {
    std::vector<Engine::Contact> contacts;
    std::vector<int64_t> frames;
    void EngineContactBegin(const Engine::Contact& contact) override {
        contacts.push_back(contact);
        frames.push_back(GetServices().time->Frame());
    }
};

// A bullet as the game fires them: a small, light, fast sphere with continuous collision.
inline Engine::SceneObject& MakeBullet(Engine::Scene& scene, const glm::vec3& position,
                                       const glm::vec3& velocity) {
    Engine::SceneObject& bullet = scene.CreateObject("Bullet");
    bullet.Node().SetPosition(position);
    auto& body = bullet.AddBehaviour<Engine::RigidBody>();
    body.mass = 0.02f;
    body.useGravity = false;
    body.continuous = true;
    auto& sphere = bullet.AddBehaviour<Engine::SphereCollider>();
    sphere.radius = 0.05f;
    sphere.layer = Engine::Layer::Bullet;
    bullet.AddBehaviour<ContactLog>();
    body.AddVelocityChange(velocity);
    return bullet;
}

inline Engine::BoxCollider& MakeBox(Engine::Scene& scene, const std::string& name, const glm::vec3& position,
                                    const glm::vec3& size, Engine::Layer layer = Engine::Layer::Default) {
    Engine::SceneObject& object = scene.CreateObject(name);
    object.Node().SetPosition(position);
    auto& box = object.AddBehaviour<Engine::BoxCollider>();
    box.size = size;
    box.layer = layer;
    return box;
}

inline Engine::SphereCollider& MakeSphere(Engine::Scene& scene, const std::string& name,
                                          const glm::vec3& position, float radius,
                                          Engine::Layer layer = Engine::Layer::Default) {
    Engine::SceneObject& object = scene.CreateObject(name);
    object.Node().SetPosition(position);
    auto& sphere = object.AddBehaviour<Engine::SphereCollider>();
    sphere.radius = radius;
    sphere.layer = layer;
    return sphere;
}

} // namespace PhysicsTests
