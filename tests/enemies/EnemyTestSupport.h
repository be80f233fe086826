#pragma once

#include "core/Components.h"
#include "core/Events.h"
#include "core/Extensions.h"
#include "enemies/EnemyView.h"
#include "engine/core/EngineModule.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "support/game/GameFixture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

// Small helpers shared by the enemy tests: reaching an enemy's parts and record, scripting a bullet
// contact, and seeing what the game code did to a body within one frame.
namespace EnemyTesting {

inline Engine::SceneObject& Part(Engine::SceneObject& enemy, const std::string& name) {
    return Prairie::FindRecursively(enemy.Node(), name)->Object();
}

inline Prairie::Enemy& EnemyOf(Testing::GameFixture& game, Engine::SceneObject& enemy) {
    return game.World().GetOrAdd<Prairie::Enemy>(enemy.GetBehaviour<Prairie::EnemyView>()->Entity());
}

inline Ecs::Entity EntityOf(Engine::SceneObject& enemy) {
    return enemy.GetBehaviour<Prairie::EnemyView>()->Entity();
}

// A bullet at `bulletAt` that touched `part` at `point`, as the bullet reports it; handled in the next
// frame. The event is returned for a test to alter at once.
inline Prairie::BulletHitEvent& Hit(Testing::GameFixture& game, Engine::SceneObject& part,
                                    const glm::vec3& point, const glm::vec3& bulletAt) {
    Engine::SceneObject& bullet = game.Scene().CreateObject("Bullet");
    bullet.Node().SetPosition(bulletAt);
    const Ecs::Entity entity = game.World().CreateEntity();
    Prairie::BulletHitEvent& hit = game.World().GetOrAdd<Prairie::BulletHitEvent>(entity);
    hit.Bullet = &bullet;
    hit.Collider.object = &part;
    hit.Collider.points = {{point, glm::normalize(bulletAt - point)}};
    return hit;
}

// Records a body's velocity right after each physics step, so a test can tell what the frame's game
// code changed: the velocity after the frame minus AfterPhysics().
class VelocityProbe : public Engine::EngineModule {
public:
    static VelocityProbe& Install(Testing::GameFixture& game, Engine::RigidBody& body) {
        auto probe = std::make_unique<VelocityProbe>();
        probe->_body = &body;
        return static_cast<VelocityProbe&>(game.GetEngine().AddModule(std::move(probe)));
    }

    void FixedStep(float) override {
        if (const Engine::RigidBody* body = _body.Get())
            _afterPhysics = body->Velocity();
    }
    glm::vec3 AfterPhysics() const { return _afterPhysics; }
    glm::vec3 ChangeByGame() const {
        const Engine::RigidBody* body = _body.Get();
        return body ? body->Velocity() - _afterPhysics : glm::vec3(0.0f);
    }

private:
    Engine::Ref<Engine::RigidBody> _body;
    glm::vec3 _afterPhysics{0.0f};
};

} // namespace EnemyTesting
