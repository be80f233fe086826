#pragma once

#include "core/Components.h"
#include "core/GameConfig.h"
#include "ecs/World.h"
#include "support/EngineFixture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Prairie {
class BulletView;
class EcsStartup;
class GameState;
class GameUI;
class LevelData;
class PlayerView;
class RewardedAdBtn;
class Waypoint;
} // namespace Prairie

namespace Engine {
class Camera;
class Image;
} // namespace Engine

namespace Testing {

// A whole game scene built in code on the real headless engine: the entry behaviour, the camera, the
// screen layout with its panels and bonus button, a configuration with code-built templates (bullet,
// player, eleven short effects, a shot sound) and an empty level placed by the author. Tests add the
// level's stops, enemies, hostages and props, then start the game.
class GameFixture : public EngineFixture {
public:
    explicit GameFixture(uint32_t seed = 1);
    ~GameFixture();

    Prairie::GameConfig& Config() { return *_config; }
    Engine::SceneObject& Level() { return *_level; }
    Prairie::LevelData& LevelData();
    Prairie::EcsStartup& Startup() { return *_startup; }
    Prairie::GameUI& UI() { return *_gameUI; }
    Prairie::RewardedAdBtn& BonusButton() { return *_bonusButton; }
    Engine::Image& BonusFill() { return *_bonusFill; }
    Engine::Camera& Camera() { return *_camera; }

    // A stop of the path at `position`, facing `yawDegrees`, with its point as a child.
    Engine::SceneObject& AddWaypoint(const glm::vec3& position, float yawDegrees = 0.0f,
                                     float moveSpeed = 5.0f, float rotateSpeed = 45.0f);
    // An enemy (the shared humanoid) standing under `waypoint` at a world position.
    Engine::SceneObject& AddEnemy(Engine::SceneObject& waypoint, const glm::vec3& position,
                                  bool distant = false, bool tutorial = false);
    Engine::SceneObject& AddHostage(Engine::SceneObject& waypoint, const glm::vec3& position);
    // A box prop of view type View at a world position under `parent` (the level when nullptr).
    template <class View>
    Engine::SceneObject& AddProp(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f),
                                 Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& prop = AddBox("Prop", position, size, parent);
        prop.AddBehaviour<View>();
        return prop;
    }
    // A static box collider (ground, walls) at a world position.
    Engine::SceneObject& AddBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                                Engine::SceneObject* parent = nullptr);

    // Runs the scene-start step (one frame), then the start control (or the tutorial one).
    void Start();
    void StartTutorial();
    // Start() on a later level: with `index` stored as the level to play, the scene start shows the start
    // hint instead of the tutorial panel, so nothing covers the play area once the game runs.
    void StartAtLevel(int index);
    bool Started() const;

    // A press and release at a screen point (pixels from the bottom-left), taking effect next frame.
    void Tap(const glm::vec2& screenPoint);
    // The screen point at which a world point appears.
    glm::vec2 ScreenPointOf(const glm::vec3& world);

    Ecs::World& World();
    Prairie::GameState& State();
    Prairie::Player& Player();
    Prairie::PlayerView& PlayerView();
    // The player's view once the game has started and spawned it, else nullptr.
    Prairie::PlayerView* PlayerViewIfAny();
    // Entities with component T right now.
    template <class T> int Count() { return World().FilterFor<T>().Count(); }

    // Names of the effects requested so far, in order (effect templates are named "Effect<type>").
    std::vector<int> EffectsSeen();

    // A playing effect: its type and where it stands.
    struct Effect {
        int type = 0;
        glm::vec3 position{0.0f};
        Engine::Ref<Engine::SceneObject> root;
    };
    // The effects playing right now.
    std::vector<Effect> Effects();
    // A bullet contact as the physics reports it: `struck` is the struck object, at a world point. The
    // hit systems handle it in the next frame.
    void Strike(Engine::SceneObject& struck, const glm::vec3& point, Engine::SceneObject* bullet = nullptr);
    // The bullets in flight.
    std::vector<Prairie::BulletView*> Bullets();

private:
    std::shared_ptr<Prairie::GameConfig> _config;
    Engine::SceneObject* _level = nullptr;
    Prairie::EcsStartup* _startup = nullptr;
    Prairie::GameUI* _gameUI = nullptr;
    Prairie::RewardedAdBtn* _bonusButton = nullptr;
    Engine::Image* _bonusFill = nullptr;
    Engine::Camera* _camera = nullptr;
};

} // namespace Testing
