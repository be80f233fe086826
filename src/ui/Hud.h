#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Engine {
class SceneObject;
class Text;
class TypeRegistry;
class UiRect;
} // namespace Engine

namespace Prairie {

struct RunScore;

namespace UI {

// The play screen's read-outs: the hearts of health (flashing as one is lost), the level and its stops
// cleared, a "stop cleared" moment, the hit marker where a bullet struck, an arrow at the screen's edge
// towards a shooter out of sight that hit the player, and the figures of the end panels. It shows what
// it is told and animates in the frames' own seconds, so a hit-stop does not freeze it.
class Hud : public Engine::Behaviour {
public:
    enum class HitKind { Body, Head, Kill, HeadKill };

    static void Register(Engine::TypeRegistry& types);

    // Set in the layout.
    Engine::Ref<Engine::SceneObject> _playInfo;
    Engine::Ref<Engine::Text> _hearts;
    Engine::Ref<Engine::Text> _heartsLost;
    Engine::Ref<Engine::Text> _progress;
    Engine::Ref<Engine::Text> _stopCleared;
    Engine::Ref<Engine::UiRect> _hitMarker;
    Engine::Ref<Engine::Text> _hitLabel;
    Engine::Ref<Engine::Text> _threat;
    Engine::Ref<Engine::Text> _completeFigures;
    Engine::Ref<Engine::Text> _completeStars;
    Engine::Ref<Engine::Text> _failFigures;
    Engine::Ref<Engine::Text> _startBest;

    // The run began: the read-outs come up.
    void ShowPlayInfo(bool shown);
    void SetHealth(int health, int maxHealth);
    void SetProgress(int level, int stopsCleared, int stops);
    void StopCleared();
    // A hit at `screen` (pixels from the bottom-left).
    void ShowHit(glm::vec2 screen, HitKind kind);
    // A shot from out of sight, from `direction` on the screen's plane (x right, y up).
    void ShowThreat(glm::vec2 direction);
    // Fills the end panel of the outcome with the level's figures.
    void ShowResults(int level, const RunScore& score, int bestStars, bool completed);

    // "★★☆": `stars` of three.
    static std::string StarText(int stars);

    void EngineBegin() override;
    void EngineFrame() override;

private:
    void PlaceAt(Engine::UiRect& rect, glm::vec2 screen, glm::vec2 size) const;
    void TintHitMarker(const glm::vec4& color);

    int _shownHealth = -1;
    // The progress line's figures as last written, so an unchanged line is not built again each frame.
    glm::ivec3 _shownProgress{-1};
    float _healthFlash = 0.0f;
    float _stopClearedLeft = 0.0f;
    float _hitLeft = 0.0f;
    float _threatLeft = 0.0f;
    glm::vec4 _hitColor{1.0f};
};

} // namespace UI
} // namespace Prairie
