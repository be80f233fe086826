/*
 * Builds the small objects that physics tests share: boxes, spheres and bullets, plus a behaviour
 * that records contacts. The makers create the object in the given scene and return a reference
 * into it, so the caller can add more behaviours before stepping. Boxes and spheres come without a
 * rigid body; a test that wants one simulated adds it through Object().
 */
#pragma once

#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "support/Bullet.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace PhysicsTests {

// Writes down every contact its object is told of, with the frame it came in.
struct ContactLog : Engine::Behaviour {
    // The two lists grow together: frames[i] is the frame in which contacts[i] arrived.
    std::vector<Engine::Contact> contacts;
    std::vector<int64_t> frames;
    void EngineContactBegin(const Engine::Contact& contact) override {
        contacts.push_back(contact);
        // The frame is read during the callback, as it cannot be told from the stored contact
        // later.
        frames.push_back(GetServices().time->Frame());
    }
};

// A bullet as the game fires them, flying at `velocity` and logging its contacts.
inline Engine::SceneObject& MakeBullet(Engine::Scene& scene, const glm::vec3& position,
                                       const glm::vec3& velocity) {
    Engine::RigidBody& body = Testing::BuildBullet(scene, position);
    // The log is attached before the bullet gets its speed, so it is in place for the first step.
    body.Object().AddBehaviour<ContactLog>();
    body.AddVelocityChange(velocity);
    return body.Object();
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
